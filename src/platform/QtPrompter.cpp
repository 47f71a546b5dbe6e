#include "platform/QtPrompter.h"

#include "platform/FileFilter.h"
#include "platform/Paths.h"
#include "platform/QtText.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

const char* const Title = "Tarvik";

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtPrompter::message(const std::string& text, MessageIcon icon) {
    QMessageBox box(boxIcon(icon), Title, toQString(text), QMessageBox::Ok, parent_);
    box.exec();
}

bool QtPrompter::ask(const std::string& text, MessageIcon icon) {
    QMessageBox box(boxIcon(icon), Title, toQString(text), QMessageBox::Yes | QMessageBox::No,
                    parent_);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtPrompter::chooseFile(const FileDialogOptions& options) {
    QFileDialog dialog(parent_, toQString(options.title));
    dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(options.save || !options.mustExist ? QFileDialog::AnyFile
                                                          : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& filter : dialogNameFilters(options.filter))
        filters << toQString(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!options.defaultExtension.empty())
        dialog.setDefaultSuffix(toQString(options.defaultExtension));
    if (!options.askOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!options.startFolder.empty())
        dialog.setDirectory(toQString(storedToNative(options.startFolder)));
    if (!options.initialName.empty())
        dialog.selectFile(toQString(options.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toStdString(dialog.selectedFiles().front());
}

std::optional<std::string> QtPrompter::chooseFolder(const std::string& title,
                                                    const std::string& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(parent_, toQString(title),
                                                             toQString(storedToNative(startFolder)));
    if (folder.isEmpty())
        return std::nullopt;
    return toStdString(folder);
}
