#pragma once

#include "FileServices.h"
#include "RunOptions.h"
#include "WindowCommands.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QFileDialog;

namespace Ui {
class TForm1;
}

namespace fourmend {

// The program's one window: choose files, pick the code and the options, run, read the report.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(TFileServices& services, QWidget* parent = nullptr);
    ~TForm1() override;

    QFileDialog* OpenDialog1 = nullptr;

    // The files of the next run, as the platform's bytes, in the order they were chosen.
    const std::vector<std::string>& Selection() const { return Commands.Selection(); }
    const TFileDates& Dates() const { return Commands.Dates(); }

    // Makes `paths` (the platform's bytes, in this order) the selection and notes their dates, as
    // a drop does, and enables the run button.
    void ConfirmSelection(std::vector<std::string> paths);

public slots:
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    // Makes `paths` the selection, as a confirmed dialog does.
    void ConfirmSelection(const QStringList& paths);
    TRunOptions OptionsFromWindow() const;

    std::unique_ptr<Ui::TForm1> Ui;
    TWindowCommands Commands;
    bool Centred = false;
};

} // namespace fourmend
