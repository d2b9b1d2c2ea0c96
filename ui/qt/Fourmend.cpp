#include "PosixFileServices.h"
#include "ProgramInfo.h"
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
    fourmend::TForm1 Form1(fileServices);
    Form1.show();
    return QApplication::exec();
}
