#include "mainwindow/frmmain.h"

#include "app/appinfo.h"
#include "app/frmclosing.h"
#include "app/keystate.h"
#include "app/shutdownsequence.h"
#include "app/startupgeometry.h"
#include "platform/uibridge.h"
#include "platform/widgets/stylegrid.h"
#include "platform/workerthread.h"
#include "store/activitylog.h"
#include "store/datafolder.h"
#include "store/globalsettings.h"
#include "text/catalogue.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
frmmain *g_instance = nullptr;

// What the account workers ask of the main window. Called on a worker's
// thread; every call is posted to the GUI thread and returns at once.
class MainWindowServices final : public WindowServices
{
public:
    explicit MainWindowServices(frmmain *window) : m_window(window) {}

    void startAuthorization(const std::shared_ptr<userthread> &worker) override
    {
        UiBridge::post(m_window, [worker] {
            if (!g_instance)
                return;
            g_instance->authuser = worker;
            g_instance->authtimer->start();
        });
    }
    void showMessage(const QString &text) override
    {
        UiBridge::post(m_window, [text] {
            if (g_instance)
                g_instance->showMessage(text);
        });
    }

private:
    QPointer<QObject> m_window;
};

// A one-column grid without header whose rows fill its width.
StyleGrid *oneColumnGrid(QWidget *parent, const char *name)
{
    auto *grid = new StyleGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->SetCols(1);
    grid->SetHasHeader(false);
    grid->SetSelectEntireRow(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}
} // namespace

frmmain *frmmain::instance()
{
    return g_instance;
}

frmmain::frmmain(QWidget *parent) : QMainWindow(parent)
{
    Q_ASSERT(!g_instance);
    g_instance = this;
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Plumora 4.0"));
    setMinimumSize(800, 530);
    setMaximumSize(32000, 32000);
    resize(800, 530);

    buildMenuBar();
    buildToolbar();
    buildPages();

    authtimer = new QTimer(this);
    authtimer->setObjectName(QStringLiteral("authtimer"));
    authtimer->setSingleShot(true);
    authtimer->setInterval(1);
    connect(authtimer, &QTimer::timeout, this, &frmmain::authtimer_Action);
    authlogintimer = new QTimer(this);
    authlogintimer->setObjectName(QStringLiteral("authlogintimer"));
    authlogintimer->setSingleShot(true);
    authlogintimer->setInterval(1);
    connect(authlogintimer, &QTimer::timeout, this, &frmmain::authlogintimer_Action);
    quittimer = new QTimer(this);
    quittimer->setObjectName(QStringLiteral("quittimer"));
    quittimer->setSingleShot(true);
    quittimer->setInterval(4002);
    connect(quittimer, &QTimer::timeout, this, &frmmain::quittimer_Action);

    m_services = std::make_unique<MainWindowServices>(this);

    // The log's lines reach the grid in the order they were written: the
    // listener runs under the log's lock and posts in that order.
    const QPointer<QObject> self(this);
    const QStringList earlier = ActivityLog::instance().subscribe([self](std::uint64_t, const QString &line) {
        UiBridge::post(self, [line] { g_instance->showActivityLine(line); });
    });
    for (const QString &line : earlier)
        showActivityLine(line);

    connect(&GlobalSettings::instance(), &GlobalSettings::changed, this, &frmmain::showSettings);
    showSettings();
}

frmmain::~frmmain()
{
    ActivityLog::instance().subscribe({});
    if (m_optimizer.joinable())
        m_optimizer.join();
    delete m_closing;
    // Workers are stopped before the objects they use go.
    // The window owns the account workers it made: they end with it.
    for (const std::shared_ptr<userthread> &w : UserThreads::instance().all())
        if (w->environment().window == m_services.get()) {
            w->close();
            UserThreads::instance().take(w->login());
        }
    if (m_fub)
        m_fub->requestStop();
    g_instance = nullptr;
}

// ---------------------------------------------------------------- building

void frmmain::buildPages()
{
    PagePanel1 = new QStackedWidget(this);
    PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    const auto placeholder = [](const QString &title) {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *label = new QLabel(title, page);
        QFont f = label->font();
        f.setPixelSize(18);
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
        return std::pair{page, layout};
    };

    // 0: accounts overview
    auto [overview, overviewLayout] = placeholder(QStringLiteral("Accounts Overview"));
    StyleGrid1 = oneColumnGrid(overview, "StyleGrid1");
    overviewLayout->addWidget(StyleGrid1);
    PagePanel1->addWidget(overview);

    // 1: activity log
    auto [activity, activityLayout] = placeholder(QStringLiteral("Activity Log"));
    StyleGrid2 = oneColumnGrid(activity, "StyleGrid2");
    activityLayout->addWidget(StyleGrid2);
    PagePanel1->addWidget(activity);

    PagePanel1->addWidget(buildManagePage());   // 2
    PagePanel1->addWidget(buildSettingsPage()); // 3
    for (int value = 4; value <= 9; ++value) {
        static const char *const titles[] = {"", "", "", "", "", "", "Account", "", "Raw Reply", "Pro Tools"};
        auto [page, layout] = placeholder(QString::fromLatin1(titles[value]));
        layout->addStretch();
        PagePanel1->addWidget(page);
    }
    PagePanel1->setCurrentIndex(Overview);
    setCentralWidget(PagePanel1);
}

QWidget *frmmain::buildManagePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Manage Users"), page));
    StyleGrid3 = oneColumnGrid(page, "StyleGrid3");
    layout->addWidget(StyleGrid3);
    PictureButton43 = new QPushButton(QStringLiteral("Optimize Database"), page);
    PictureButton43->setObjectName(QStringLiteral("PictureButton43"));
    connect(PictureButton43, &QPushButton::clicked, this, &frmmain::PictureButton43_Action);
    layout->addWidget(PictureButton43, 0, Qt::AlignLeft);
    return page;
}

QWidget *frmmain::buildSettingsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *general = new QGroupBox(Text::get(u"Module1.General_Settings"), page);
    auto *g = new QVBoxLayout(general);
    auto *delayRow = new QHBoxLayout;
    const auto *digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), page);
    TextField79 = new QLineEdit(general);
    TextField79->setObjectName(QStringLiteral("TextField79"));
    TextField78 = new QLineEdit(general);
    TextField78->setObjectName(QStringLiteral("TextField78"));
    for (QLineEdit *field : {TextField79, TextField78}) {
        field->setValidator(digits);
        field->setMaximumWidth(60);
    }
    delayRow->addWidget(new QLabel(QStringLiteral("Time Delay Between Account Logins:"), general));
    delayRow->addWidget(TextField79);
    delayRow->addWidget(new QLabel(QStringLiteral("to"), general));
    delayRow->addWidget(TextField78);
    delayRow->addWidget(new QLabel(QStringLiteral("seconds"), general));
    delayRow->addStretch();
    g->addLayout(delayRow);
    CheckBox16 = new QCheckBox(QStringLiteral("Load Twitter Profile Images"), general);
    CheckBox16->setObjectName(QStringLiteral("CheckBox16"));
    CheckBox22 = new QCheckBox(QStringLiteral("Use Multi-Threaded HTTP Requests"), general);
    CheckBox22->setObjectName(QStringLiteral("CheckBox22"));
    CheckBox23 = new QCheckBox(QStringLiteral("Use Embedded Browser for Twitter oAuth Login "), general);
    CheckBox23->setObjectName(QStringLiteral("CheckBox23"));
    for (QCheckBox *box : {CheckBox16, CheckBox22, CheckBox23})
        g->addWidget(box);
    layout->addWidget(general);

    auto *windowsOnly = new QGroupBox(Text::get(u"Module1.Windows_Only_Settings"), page);
    auto *w = new QVBoxLayout(windowsOnly);
    CheckBox1 = new QCheckBox(Text::get(u"Module1.Minimize_to_System_Tray"), windowsOnly);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    w->addWidget(CheckBox1);
    layout->addWidget(windowsOnly);
    layout->addStretch();

    // The controls edit the settings model; readers read the model.
    GlobalSettings &s = GlobalSettings::instance();
    connect(TextField79, &QLineEdit::textEdited, this, [&s](const QString &t) { s.setLogindelaymin(t); });
    connect(TextField78, &QLineEdit::textEdited, this, [&s](const QString &t) { s.setLogindelaymax(t); });
    connect(CheckBox1, &QCheckBox::toggled, this, [&s](bool on) { s.setMintotray(on); });
    connect(CheckBox16, &QCheckBox::toggled, this, [&s](bool on) { s.setLoadimages(on); });
    connect(CheckBox22, &QCheckBox::toggled, this, [&s](bool on) { s.setMultithread(on); });
    connect(CheckBox23, &QCheckBox::toggled, this, [&s](bool on) { s.setEmbededbrowser(on); });
    return page;
}

void frmmain::showSettings()
{
    const GlobalSettings::Values v = GlobalSettings::instance().values();
    const auto setText = [](QLineEdit *field, const QString &text) {
        if (field->text() != text) {
            const QSignalBlocker block(field);
            field->setText(text);
        }
    };
    setText(TextField79, v.logindelaymin);
    setText(TextField78, v.logindelaymax);
    const std::pair<QCheckBox *, bool> boxes[] = {{CheckBox1, v.mintotray},
                                                  {CheckBox16, v.loadimages},
                                                  {CheckBox22, v.multithread},
                                                  {CheckBox23, v.embededbrowser}};
    for (const auto &[box, on] : boxes) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

// ---------------------------------------------------------------- opening

void frmmain::Event_Open()
{
    // 1. Data-folder start: open the folder, hide, and quit through the close
    //    handling; the opening goes on meanwhile.
    if (KeyState::isHeld(Qt::Key_D)) {
        DataFolder::ensure();
        openUrl(QUrl::fromLocalFile(DataFolder::path()));
        hide();
        quitnow = true;
        requestQuit();
    }
    // 2-4. Title, size and place.
    setWindowTitle(mainWindowTitle(appBuildNumber()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(mainWindowGeometry(screen->availableGeometry().size(), QSize(800, 530)));
    // 5. First activity-log line.
    doActivity(Text::get(u"Module1.Plumora_loaded"), Text::get(u"Module1.system1"));
    // 7. The update-check worker starts here once the update check is built.
    // 8-9. Global database and settings.
    openDB();
    loadsettings();
    // 10. One account worker per known account.
    if (db.isOpen())
        for (const QString &login : db.accounts())
            createuser(login);
    // 11. The queue worker is created and started here (setQueueWorker) once
    //     it is built. 12. The list views take their roles when they exist.
}

void frmmain::openDB()
{
    const QByteArray key = DataFolder::ensure() ? DataFolder::encryptionKey() : QByteArray();
    const QString path = GlobalDb::defaultPath();
    GlobalDb::OpenResult result = GlobalDb::OpenResult::ErrorCreating;
    if (!key.isEmpty())
        result = db.openDB(path, key);
    switch (result) {
    case GlobalDb::OpenResult::Ok:
        break;
    case GlobalDb::OpenResult::CouldNotConnect:
        tell(Text::displayText(u"Module1.Could_not_connect_to_dat"));
        break;
    case GlobalDb::OpenResult::ErrorCreating:
        tell(Text::displayText(u"Module1.Error_creating_database"));
        break;
    }
}

void frmmain::loadsettings()
{
    if (db.isOpen())
        db.loadsettings(GlobalSettings::instance());
}

void frmmain::savesettings()
{
    if (!db.isOpen())
        return; // the start already said that the database could not be used
    if (const DbStatus st = db.savesettings(GlobalSettings::instance().values()); !st) {
        qWarning("Plumora: settings not saved: %s", qPrintable(st.error().message()));
        tell(QStringLiteral("The settings could not be saved: ") + st.error().message());
    }
}

void frmmain::createuser(const QString &login)
{
    // The worker's overview row lives in the overview table; the grids show
    // the login until the accounts screens are built.
    WorkerEnvironment env;
    env.window = m_services.get();
    if (!UserThreads::instance().createuser(login, std::move(env)))
        return;
    StyleGrid1->AddRow({login});
    StyleGrid3->AddRow({login});
}

// ---------------------------------------------------------------- activity log

void frmmain::doActivity(const QString &message, const QString &source)
{
    ActivityLog::instance().append(message, source);
}

void frmmain::showActivityLine(const QString &line)
{
    StyleGrid2->InsertRow(1, {line});
}

// ---------------------------------------------------------------- workers

void frmmain::setQueueWorker(std::shared_ptr<WorkerThread> worker)
{
    m_fub = std::move(worker);
}

// ---------------------------------------------------------------- ending

void frmmain::requestQuit()
{
    UiBridge::post(QPointer<QObject>(this), [] {
        if (g_instance)
            g_instance->beginShutdown();
    });
}

void frmmain::closeEvent(QCloseEvent *event)
{
    // A close is never refused, but the window is only hidden here: the
    // shutdown ends the program when it is done.
    event->ignore();
    beginShutdown();
}

namespace {
StoppableWorker stoppable(const QString &login, const std::shared_ptr<WorkerThread> &worker,
                          std::function<void()> closeDatabase)
{
    return StoppableWorker{login, [worker] { worker->requestStop(); },
                           [worker] {
                               const WorkerThread::State s = worker->state();
                               return s == WorkerThread::State::Ended || s == WorkerThread::State::NotStarted;
                           },
                           std::move(closeDatabase)};
}
} // namespace

void frmmain::beginShutdown()
{
    if (m_shutdown)
        return;
    quitnow = true;
    hide();
    m_closing = new frmclosing;
    m_closing->setAttribute(Qt::WA_DeleteOnClose);
    m_closing->show();

    ShutdownSequence::Hooks hooks;
    hooks.setStep = [closing = QPointer<frmclosing>(m_closing)](const QString &step) {
        if (closing)
            closing->Label2->setText(step);
    };
    hooks.saveSettings = [this] {
        savesettings();
        if (PagePanel1->currentIndex() == AccountView)
            saveUserSettings();
    };
    hooks.closeGlobalDb = [this] { db.close(); };
    hooks.queueWorker = [this]() -> std::optional<StoppableWorker> {
        if (!m_fub)
            return std::nullopt;
        return stoppable(QString(), m_fub, {});
    };
    hooks.accountWorkers = [] {
        std::vector<StoppableWorker> out;
        for (const std::shared_ptr<userthread> &w : UserThreads::instance().all())
            out.push_back(stoppable(w->login(), w, [w] { w->close(); }));
        return out;
    };
    hooks.otherWorkers = [this] {
        std::vector<StoppableWorker> out;
        if (m_optimizer.joinable())
            out.push_back(StoppableWorker{
                QString(), {}, [this] { return m_optimizerDone.load(); }, [this] { m_optimizer.join(); }});
        return out;
    };
    hooks.finished = [this](bool allEnded) {
        m_allEnded = allEnded;
        if (m_exit)
            m_exit(0);
        else
            QCoreApplication::exit(0);
    };
    m_shutdown = new ShutdownSequence(std::move(hooks), this);
    m_shutdown->start();
}

void frmmain::quittimer_Action()
{
    quitnow = true;
    requestQuit();
}

// ---------------------------------------------------------------- messages

bool frmmain::ask(const QString &title, const QString &text)
{
    if (m_messages.ask)
        return m_messages.ask(title, text);
    return QMessageBox::question(isVisible() ? this : nullptr, title, text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void frmmain::openUrl(const QUrl &url)
{
    if (m_openUrl)
        m_openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void frmmain::showMessage(const QString &text)
{
    tell(text);
}

void frmmain::tell(const QString &text)
{
    if (m_messages.tell) {
        m_messages.tell(text);
        return;
    }
    QMessageBox::information(isVisible() ? this : nullptr, QStringLiteral("Plumora"), text);
}
