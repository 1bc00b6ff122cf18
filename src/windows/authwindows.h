#pragma once
#include <memory>

class QDialog;
class QWidget;
class userthread;

// The authorization window for an account whose request token the worker
// obtained: frmoauth (embedded browser) or frmoauth1 (system browser), made,
// loaded (loadoauth) and ready to be shown. Fits frmmain::AuthWindowFactory.
//
// Thread: GUI thread only.
QDialog *makeAuthWindow(bool embedded, std::shared_ptr<userthread> account, QWidget *parent = nullptr);
