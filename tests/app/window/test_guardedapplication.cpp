#include "app/window/guardedapplication.h"
#include "support/interaction.h"

#include <QTest>

using namespace ordexa;

namespace {

struct NotedInteraction : Interaction {
    QStringList shown;
    void showException(const Exception& error) override {
        shown << error.className() + ": " + error.message();
    }
    void showMessage(const QString& text) override { shown << text; }
    void showError(const QString& text) override { shown << "error box: " + text; }
};

} // namespace

// An error that a window's handler lets escape is shown, once, and the program goes on: the
// next event is handled as usual.
class TestGuardedApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void escapedErrorsAreShown() {
        NotedInteraction noted;
        setInteraction(&noted);
        // A handler that fails twice, with one of ours and with a standard exception.
        struct Failing : QObject {
            int events = 0;
            bool event(QEvent* event) override {
                if (event->type() != QEvent::User)
                    return QObject::event(event);
                if (++events == 1)
                    throw EConvertError("DialogPage1 has no property DataSet");
                if (events == 2) {
                    // Shown already in the error box of the part that failed.
                    EDatabaseError shown("no such table: nergens");
                    shown.markShown();
                    throw shown;
                }
                throw std::runtime_error("out of range");
            }
        } failing;
        for (int i = 0; i < 3; ++i) {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&failing, &event);
        }
        QCOMPARE(failing.events, 3);
        QCOMPARE(noted.shown, QStringList({"EConvertError: DialogPage1 has no property DataSet",
                                           "Exception: out of range"}));
        setInteraction(nullptr);
    }
};

int main(int argc, char** argv) {
    app::GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_guardedapplication.moc"
