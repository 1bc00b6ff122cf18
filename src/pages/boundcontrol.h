#pragma once

// One account setting that a page shows: the setting's key (a key of
// SettingsBinding's table, as stored in the account's file) and the object
// name of the page's control that shows it. A page lists its own beside its
// layout table (Page::boundSettings()); tests/pages/test_layouts.cpp checks
// every name against the page's table.
struct BoundControl
{
    const char *key;
    const char *name;
};
