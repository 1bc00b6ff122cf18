#pragma once

// Process-wide settings of the HTTP transfers (MyCURL, DownloadCURL).
//
// `multithread` is the user's choice between the plain and the threaded perform
// (CurlTransfer::performAuto() reads it). The limits below apply to every
// transfer so that no request can hang for ever: a total time-out (callers may
// set their own with setOptionTimeOut), a connect time-out, and a low-speed
// limit that ends a transfer whose server has gone silent.
//
// Thread: any (the setting is an atomic).
class TransferSettings final
{
public:
    static bool multithread();
    static void setMultithread(bool on);

    static constexpr long defaultTimeOutSeconds = 60;
    static constexpr long connectTimeOutSeconds = 20;
    // A transfer slower than lowSpeedLimitBytes per second for lowSpeedTimeSeconds ends.
    static constexpr long lowSpeedLimitBytes = 1;
    static constexpr long lowSpeedTimeSeconds = 30;
};
