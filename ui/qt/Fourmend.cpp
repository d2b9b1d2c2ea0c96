#include "PosixFileServices.h"
#include "ProgramInfo.h"
#include "SignalInterruption.h"
#include "TransientQtSettings.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(fourmend::ProgramName));
    QApplication::setApplicationDisplayName(QString::fromLatin1(fourmend::ProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(fourmend::ProgramVersion));
    QApplication::setDesktopFileName(QStringLiteral("fourmend"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fourmend.png")));

    // Outlives the window, whose file dialog writes Qt's settings when it is destroyed.
    const fourmend::TTransientQtSettings qtSettings;
    fourmend::TPosixFileServices fileServices;
    // Outside a run, SIGTERM, SIGINT and SIGHUP end the program at once, as nothing is at stake.
    fourmend::TForm1 Form1(fileServices,
                           [] { return std::make_unique<fourmend::TSignalInterruption>(); });
    Form1.show();
    return QApplication::exec();
}
