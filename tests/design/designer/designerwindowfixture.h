/*
 * Puts a real designer window on screen for a test and turns names, bands and objects into the
 * mouse clicks and key presses a user would make. Positions are computed from the canvas's current
 * layout at the moment of the call, so they follow zoom and page changes. Questions the window
 * asks go to the scripted dialogs, whose answers a test sets beforehand.
 */
#pragma once

#include "design/designer/designcanvas.h"
#include "design/designer/designerwindow.h"
#include "design/designer/propertyeditors.h"
#include "design/designercore/designerpreferences.h"
#include "design/designercore/recentfiles.h"
#include "design/designercore/recoverycopies.h"
#include "designerfixture.h"
#include "scripteddialogs.h"

#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace designerfixture {

// A designer window on its own report, its questions answered by the script.
struct Designer {
    Report report;
    ScriptedDialogs dialogs;
    PropertyEditors editors;
    RecentFiles recent;
    // Declared last so that it is destroyed first: the window works with references to the members
    // above.
    std::unique_ptr<DesignerWindow> window;

    explicit Designer(RecoveryCopies* recovery = nullptr, DesignerPreferences* preferences = nullptr) {
        window = std::make_unique<DesignerWindow>(
            report, DesignerServices{dialogs, editors, recent, recovery, preferences});
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->setZoom(1);
    }
    ~Designer() {
        // The script's default answer is Cancel, which would refuse the closing of a window with
        // unsaved changes.
        dialogs.saveAnswer = ScriptedDialogs::SaveAnswer::Discard;
        if (window)
            window->close();
    }

    DesignCanvas& canvas() { return window->canvas(); }

    // Where a point of a band (in points from its top left) lies on the canvas.
    QPoint at(const Band* band, QPointF points) {
        // With the strip's body at (40, 60) and a scale of 1.5, the point (10, 20) lands on (55,
        // 90). A null band stands for the page itself; the band must be on the page now shown, or
        // there is no strip to measure from.
        const CanvasLayout layout = canvas().canvasLayout();
        const CanvasLayout::Strip* strip = layout.stripOf({canvas().page(), const_cast<Band*>(band)});
        return (strip->body.topLeft() + points * layout.scale()).toPoint();
    }
    QPoint centreOf(const ReportObject* object) {
        return canvas().canvasLayout().objectRect(*object).center().toPoint();
    }

    void clickCommand(const QString& name) {
        // widgetForAction gives null for a tool bar without the action, so the search goes on to
        // the next bar and the first button found is clicked.
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(window->command(name)))
                return QTest::mouseClick(button, Qt::LeftButton);
        QFAIL(qPrintable("no button for " + name));
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(&canvas(), Qt::LeftButton, modifiers, from);
        // Goes by way of the midpoint, so the canvas sees movement under way and not just a jump
        // to the end.
        QTest::mouseMove(&canvas(), (from + to) / 2);
        QTest::mouseMove(&canvas(), to);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, modifiers, to);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&canvas(), Qt::Key(key), modifiers);
    }
    // Clicks the page tab of that index, as the mouse does.
    void clickTab(int index) {
        QTabBar& tabs = window->pageTabs();
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    }
    ReportObject* object(const QString& name) {
        // The cast is unchecked: the name must belong to an object on a page, not to another kind
        // of component. An unknown name stays null if the lookup gives null.
        return static_cast<ReportObject*>(report.findComponent(name));
    }
};

} // namespace designerfixture
