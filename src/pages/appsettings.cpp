#include "pages/appsettings.h"

#include "pages/pagelist.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "store/globalsettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

void AppSettingsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(TextField79);
    BIND(TextField78);
    BIND(CheckBox1);
    BIND(CheckBox16);
    BIND(CheckBox22);
    BIND(CheckBox23);
    BIND(PictureButton15);
}

AppSettingsPage::AppSettingsPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    // The controls edit the settings model; readers read the model.
    GlobalSettings &s = GlobalSettings::instance();
    connect(c.TextField79, &QLineEdit::textEdited, this, [&s](const QString &t) { s.setLogindelaymin(t); });
    connect(c.TextField78, &QLineEdit::textEdited, this, [&s](const QString &t) { s.setLogindelaymax(t); });
    connect(c.CheckBox1, &QCheckBox::toggled, this, [&s](bool on) { s.setMintotray(on); });
    connect(c.CheckBox16, &QCheckBox::toggled, this, [&s](bool on) { s.setLoadimages(on); });
    connect(c.CheckBox22, &QCheckBox::toggled, this, [&s](bool on) { s.setMultithread(on); });
    connect(c.CheckBox23, &QCheckBox::toggled, this, [&s](bool on) { s.setEmbededbrowser(on); });
    connect(&s, &GlobalSettings::changed, this, &AppSettingsPage::showSettings);
    showSettings();
    connect(c.PictureButton15, &PictureButton::Action, this, &AppSettingsPage::PictureButton15_Action);
}

void AppSettingsPage::PictureButton15_Action()
{
    showScreen(Screen::Overview);
}

void AppSettingsPage::showSettings()
{
    const GlobalSettings::Values v = GlobalSettings::instance().values();
    const auto setText = [](QLineEdit *field, const QString &text) {
        if (field->text() != text) {
            const QSignalBlocker block(field);
            field->setText(text);
        }
    };
    setText(c.TextField79, v.logindelaymin);
    setText(c.TextField78, v.logindelaymax);
    const std::pair<QCheckBox *, bool> boxes[] = {{c.CheckBox1, v.mintotray},
                                                  {c.CheckBox16, v.loadimages},
                                                  {c.CheckBox22, v.multithread},
                                                  {c.CheckBox23, v.embededbrowser}};
    for (const auto &[box, on] : boxes) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}
