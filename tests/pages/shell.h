#pragma once
// The main window's frame and every screen and work page built as the shell
// builds them, without the window: for the tests of the tables and pages.
#include "pages/frame_layout.h"
#include "pages/mainview.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "platform/task.h"
#include "platform/widgets/pagepanel.h"
#include "program/searchcentre.h"
#include "store/globalsettings.h"

#include <QWidget>
#include <memory>

struct ShellPages
{
    // `buildAll`: every screen and every work page now, not when first shown.
    explicit ShellPages(bool buildAll = true)
    {
        context.tasks = &tasks;
        context.searches = &searches;
        context.settings = &settings;
        top.resize(1100, 700);
        root = new QWidget(&top);
        root->resize(800, 530);
        frame = std::make_unique<ControlMap>(root);
        frame->setTextResolver(layoutText);
        frame->build(Layout::frameRows());
        screens = std::make_unique<PageRegistry>(frame->get<PagePanel>("PagePanel1"),
                                                 Layout::kScreenPanelRect, &context);
        registerScreens(*screens);
        if (buildAll) {
            for (int value = 0; value < Screen::Count; ++value)
                screens->ensure(value);
            for (int value = 0; value < Nav::WorkPageCount; ++value)
                mainView()->workPages().ensure(value);
        }
        top.show();
    }
    MainViewPage *mainView() { return screens->page<MainViewPage>(Screen::MainView); }

    // Every map: the frame's, each screen's, each work page's.
    std::vector<const ControlMap *> maps() const
    {
        std::vector<const ControlMap *> out{frame.get()};
        for (Page *p : screens->built()) {
            out.push_back(&p->controls());
            if (auto *view = dynamic_cast<MainViewPage *>(p))
                for (Page *work : view->workPages().built())
                    out.push_back(&work->controls());
        }
        return out;
    }
    // A control by name in any map (names are unique across the window).
    template <class T> T *get(const char *name) const
    {
        for (const ControlMap *map : maps())
            if (QWidget *w = map->widget(QString::fromLatin1(name)))
                return dynamic_cast<T *>(w);
        return nullptr;
    }

    // What the program would give the pages: its task list, its searches and
    // its settings.
    GlobalSettings settings;
    TaskList tasks;
    SearchCentre searches{tasks};
    QWidget top;
    QWidget *root = nullptr;
    PageContext context;
    std::unique_ptr<ControlMap> frame;
    std::unique_ptr<PageRegistry> screens;
};
