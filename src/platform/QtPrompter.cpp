#include "platform/QtPrompter.h"

#include "platform/BoxText.h"
#include "platform/FileFilter.h"
#include "platform/Paths.h"
#include "platform/QtFileNames.h"
#include "platform/QtText.h"
#include "platform/TitleRoom.h"
#include "platform/WindowPlacing.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// A window a box may open over: shown, and not a menu or tip that closes before the action
// runs. A modal dialog is one: a box raised while the user works in it opens over it.
bool canAsk(const QWidget* window) {
    if (!window || !window->isVisible() || window->isMinimized())
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// Centred on the window that asked and kept on that window's screen, frame and all, once its
// frame and that window's are known; wide enough for its title.
class PlacedMessageBox : public QMessageBox {
public:
    PlacedMessageBox(Icon icon, const QString& text, StandardButtons buttons, QWidget* asker)
        : QMessageBox(icon, "Tarvik", text, buttons, asker), asker_(asker) {
        QScreen* screen = asker_ ? asker_->screen() : this->screen();
        if (!screen)
            return;
        // Qt's box grows to half the screen, at most 500 pixels, before it wraps; the lines
        // keep below that by the room of the icon and the margins.
        const int width =
            std::max(200, std::min(screen->availableGeometry().width() / 2, 500) - 100);
        const auto* label = findChild<QLabel*>("qt_msgbox_label");
        setText(wrapForBox(text, label ? label->fontMetrics() : fontMetrics(), width));
        makeRoomForTitle();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        placeOverAsker();
        // A box raised at start comes before the window manager has placed the window that
        // asked: it follows that window to its place.
        if (asker_ && !hasItsFrame(*asker_))
            callOnceWindowPlaced(*asker_, this, [this] { placeOverAsker(); });
    }

private:
    // The box sizes itself from its layout each time it shows or its text changes; the title's
    // room goes into that layout, so that no size is fixed apart from the text's.
    void makeRoomForTitle() {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons || !layout())
            return;
        const QMargins margins = layout()->contentsMargins();
        buttons->setMinimumWidth(widthForTitle(windowTitle()) - margins.left() - margins.right());
    }

    void placeOverAsker() { moveOverWindow(*this, asker_); }

    QPointer<QWidget> asker_;
};

// Nothing is done with a name that Qt's text can't hold: no other file may take its place.
std::optional<std::string> chosenName(Prompter& prompter, const QString& chosen, NamedThing thing) {
    std::optional<std::string> bytes = fileNameBytes(chosen);
    if (!bytes)
        prompter.message(unreadableNameMessage(chosen, thing), MessageIcon::Warning);
    return bytes;
}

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

// Follows the user's presses, keys and drops through the whole application.
class AskingWindowTracker : public QObject {
public:
    AskingWindowTracker() {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

    QWidget* lastInputWindow() const { return last_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Drop:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && canAsk(widget->window()))
                last_ = widget->window();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> last_;
};

QtPrompter::QtPrompter(QWidget* parent)
    : parent_(parent), tracker_(std::make_unique<AskingWindowTracker>()) {}

QtPrompter::~QtPrompter() = default;

QWidget* QtPrompter::askingWindow() const {
    if (QWidget* last = tracker_->lastInputWindow(); canAsk(last))
        return last;
    if (QWidget* active = QApplication::activeWindow(); canAsk(active))
        return active;
    return parent_;
}

void QtPrompter::message(const std::string& text, MessageIcon icon) {
    PlacedMessageBox box(boxIcon(icon), toQString(text), QMessageBox::Ok, askingWindow());
    box.exec();
}

bool QtPrompter::ask(const std::string& text, MessageIcon icon) {
    PlacedMessageBox box(boxIcon(icon), toQString(text), QMessageBox::Yes | QMessageBox::No,
                         askingWindow());
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtPrompter::chooseFile(const FileDialogOptions& options) {
    QFileDialog dialog(askingWindow(), toQString(options.title));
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
    std::optional<std::string> chosen =
        chosenName(*this, dialog.selectedFiles().front(), NamedThing::File);
    if (chosen)
        lastFolder_ = folderOf(*chosen);
    return chosen;
}

std::optional<std::string> QtPrompter::chooseFolder(const std::string& title,
                                                    const std::string& startFolder) {
    // Qt's browser types a start that is no folder (the motion root's "Please Set Your Motion
    // Root" before one is set) into its name field; it opens where the user last was instead.
    std::string start = storedToNative(startFolder);
    std::error_code ignored;
    if (!std::filesystem::is_directory(start, ignored))
        start = std::filesystem::is_directory(lastFolder_, ignored)
                    ? lastFolder_
                    : QDir::homePath().toStdString();
    const QString folder =
        QFileDialog::getExistingDirectory(askingWindow(), toQString(title), toQString(start));
    if (folder.isEmpty())
        return std::nullopt;
    std::optional<std::string> chosen = chosenName(*this, folder, NamedThing::Folder);
    if (chosen)
        lastFolder_ = *chosen;
    return chosen;
}
