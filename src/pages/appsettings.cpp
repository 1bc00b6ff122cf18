/*
 * Wires the application settings screen to the settings model. Each control writes its own setting
 * when the user changes it, and the model's changed signal re-shows every value, so the controls
 * also follow changes made elsewhere.
 */
#include "pages/appsettings.h"

#include "pages/pagelist.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "store/globalsettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

AppSettingsPage::AppSettingsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    connect(c.doneButton, &PictureButton::Action, this, &AppSettingsPage::returnToOverview);
    // The controls edit the settings model; readers read the model.
    GlobalSettings *s = context().settings;
    // Without a model nothing is connected and showSettings is never called, which matters because
    // showSettings dereferences the model.
    if (!s)
        return; // the controls keep the layout's values
    // textEdited fires only on user edits, not on setText, so re-showing a value never writes it
    // back.
    connect(c.loginDelayMinField, &QLineEdit::textEdited, this,
            [s](const QString &t) { s->setLogindelaymin(t); });
    connect(c.loginDelayMaxField, &QLineEdit::textEdited, this,
            [s](const QString &t) { s->setLogindelaymax(t); });
    // toggled also fires on setChecked, which is why showSettings blocks each box's signals.
    connect(c.minimizeToTrayCheck, &QCheckBox::toggled, this, [s](bool on) { s->setMintotray(on); });
    connect(c.loadImagesCheck, &QCheckBox::toggled, this, [s](bool on) { s->setLoadimages(on); });
    connect(c.multithreadCheck, &QCheckBox::toggled, this, [s](bool on) { s->setMultithread(on); });
    connect(c.embeddedBrowserCheck, &QCheckBox::toggled, this, [s](bool on) { s->setEmbededbrowser(on); });
    connect(s, &GlobalSettings::changed, this, &AppSettingsPage::showSettings);
    showSettings();
}

void AppSettingsPage::returnToOverview()
{
    showScreen(Screen::Overview);
}

void AppSettingsPage::showSettings()
{
    const GlobalSettings::Values v = context().settings->values();
    const auto setText = [](QLineEdit *field, const QString &text) {
        // Skipped when the text is already equal. While the user types, each edit updates the
        // model, whose changed signal re-shows the same text, and setText would move the cursor to
        // the end and clear the undo history.
        if (field->text() != text) {
            const QSignalBlocker block(field);
            field->setText(text);
        }
    };
    setText(c.loginDelayMinField, v.logindelaymin);
    setText(c.loginDelayMaxField, v.logindelaymax);
    const std::pair<QCheckBox *, bool> boxes[] = {{c.minimizeToTrayCheck, v.mintotray},
                                                  {c.loadImagesCheck, v.loadimages},
                                                  {c.multithreadCheck, v.multithread},
                                                  {c.embeddedBrowserCheck, v.embededbrowser}};
    for (const auto &[box, on] : boxes) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}
