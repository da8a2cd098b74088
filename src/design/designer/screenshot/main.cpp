// designer-screenshot LAYOUT OUT.png [--select NAMES] [--variable NAME=EXPRESSION] [--open NAMES]
// [--sample JOB.kvx] [--check] [--size WxH]: the designer holding a layout, drawn offscreen into a
// picture (for the documentation, see scripts/designer-screenshot.sh).
#include "design/designer/designcanvas.h"
#include "design/designer/designerwindow.h"
#include "design/designer/dictionarypanel.h"
#include "design/designer/propertyeditors.h"
#include "design/designer/widgetdesignerdialogs.h"
#include "design/designercore/recentfiles.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

using namespace ordexa;

int main(int argc, char** argv) {
    // Must be set before the QApplication is constructed, since that is when the platform plugin
    // is loaded. A platform already named in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("the layout file"));
    parser.addPositionalArgument(QStringLiteral("picture"), QStringLiteral("the PNG file to write"));
    parser.addOption(
        {QStringLiteral("select"), QStringLiteral("objects to select"), QStringLiteral("names")});
    parser.addOption({QStringLiteral("variable"), QStringLiteral("a variable to set before the picture"),
                      QStringLiteral("name=expression")});
    parser.addOption(
        {QStringLiteral("open"), QStringLiteral("data objects to open"), QStringLiteral("names")});
    parser.addOption(
        {QStringLiteral("sample"), QStringLiteral("the sample job to design with"), QStringLiteral("job")});
    parser.addOption({QStringLiteral("check"), QStringLiteral("shows the layout check")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH"),
                      QStringLiteral("1280x860")});
    parser.addHelpOption();
    parser.process(app);
    // showHelp() ends the process with code 2, so both positional arguments exist from here on.
    // Later failures return 1.
    if (parser.positionalArguments().size() != 2)
        parser.showHelp(2);

    design::registerReportFunctions();
    const dataobjects::TfrKVNComponents dataObjects;
    engine::Report report;
    designer::WidgetDesignerDialogs dialogs([](engine::Report&) {});
    designer::PropertyEditors editors;
    designer::RecentFiles recent;
    // The window is declared last and so destroyed first, while the report, dialogs, editors and
    // recent files passed to it still exist.
    designer::DesignerWindow window(report, {dialogs, editors, recent});
    if (!window.openLayout(parser.positionalArguments().at(0)))
        return 1;
    // A sample for the layout's data, so that the dictionary shows fields.
    for (const QString& assignment : parser.values(QStringLiteral("variable"))) {
        // Splits at the first equals sign, so Limit=A=1 sets Limit to the expression A=1. The
        // option may be repeated, once for each variable.
        const qsizetype equals = assignment.indexOf(u'=');
        report.dictionary().Set(assignment.left(equals), assignment.mid(equals + 1));
    }
    // Comes after the variables, so that they are already set when a data object is opened. This
    // option takes one list separated by commas, and names the report does not know are skipped.
    for (const QString& name : parser.value(QStringLiteral("open")).split(u',', Qt::SkipEmptyParts))
        if (engine::ReportComponent* component = report.findComponent(name))
            component->setProperty(QStringLiteral("Active"), true);
    if (parser.isSet(QStringLiteral("sample")))
        window.document().setSampleJob(parser.value(QStringLiteral("sample")));
    window.dictionary().refresh();
    // 1280x860 gives a width of 1280 and a height of 860; value() yields an empty text, and so 0,
    // for a part that is absent.
    const QStringList size = parser.value(QStringLiteral("size")).split(u'x');
    window.resize(size.value(0).toInt(), size.value(1).toInt());
    window.show();
    QList<engine::ReportComponent*> selection;
    for (const QString& name : parser.value(QStringLiteral("select")).split(u',', Qt::SkipEmptyParts))
        if (engine::ReportComponent* component = report.findComponent(name))
            selection << component;
    if (!selection.isEmpty())
        window.select(selection);
    if (parser.isSet(QStringLiteral("check")))
        window.showLayoutCheck();
    // There is no running event loop, so pending events are handled by hand: first those of
    // showing and resizing, so that the zoom finds the window laid out, then those the zoom itself
    // causes, before the picture is taken.
    QApplication::processEvents();
    window.zoomToPageWidth();
    QApplication::processEvents();
    // save() takes the picture format from the file name's ending and returns false when it cannot
    // write.
    if (!window.grab().save(parser.positionalArguments().at(1))) {
        std::fprintf(stderr, "designer-screenshot: cannot write %s\n",
                     qPrintable(parser.positionalArguments().at(1)));
        return 1;
    }
    return 0;
}
