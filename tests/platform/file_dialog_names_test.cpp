// The file dialogs give back a name's bytes. Qt shows each byte of a name that it can't decode
// as U+FFFD and gives back its text, which names another file: such a choice is refused with a
// message, and nothing is opened or written. Qt's own dialog lists no such name, but its save
// dialog proposes the document's name as Qt's text of it, and two names may show the same. A
// name that truly holds U+FFFD is taken where it is the one entry that shows so.
#include "app/CMainFrame.h"
#include "app/Command.h"
#include "motion/CTarvikDoc.h"
#include "motion/DocumentSettings.h"
#include "platform/Prompter.h"
#include "platform/QtPrompter.h"
#include "support/MemorySettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

enum class Dialog { Open, Save, Folder };

// The user at the dialog: clicks the entry that shows as `pick`, if any, then the dialog's
// Open, Save or Choose button, and reads every message box that comes and presses OK on it.
// A dialog still open after that is cancelled.
class DialogUser {
public:
    explicit DialogUser(QString pick = {}) : pick_(std::move(pick)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(20);
        waited_.start();
    }

    QStringList boxes;
    bool accepted = false;

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The box breaks a long line with line ends only.
            const QString text = box->text().remove('\n');
            boxes << (box->icon() == QMessageBox::Warning ? "warning: " : "other: ") + text;
            box->done(QMessageBox::Ok);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        // The dialog lists its folder while it is open; a dialog that never shows the entry
        // is cancelled, for the test to fail rather than wait.
        if (accepted || waited_.elapsed() > 20000) {
            dialog->reject();
            return;
        }
        if (!pick_.isEmpty() && !click(*dialog))
            return;
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                QTest::mouseClick(button, Qt::LeftButton);
        accepted = true;
    }

    bool click(QFileDialog& dialog) {
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model())
                continue;
            const QModelIndexList found =
                view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                     pick_, 1, Qt::MatchExactly);
            if (found.isEmpty())
                continue;
            view->scrollTo(found.front());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(found.front()).center());
            return true;
        }
        return false;
    }

    QString pick_;
    QTimer timer_;
    QElapsedTimer waited_;
};

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Qt's removal of a folder can't name what it can't decode.
void removeEntries(const QTemporaryDir& folder) {
    std::error_code ignored;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder.path().toStdString(), ignored))
        fs::remove_all(entry.path(), ignored);
}

} // namespace

Q_DECLARE_METATYPE(Dialog)

class FileDialogNamesTest : public QObject {
    Q_OBJECT
private slots:
    void aChosenNameIsItsBytesOrRefused_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QByteArrayList>("entries");
        // The save dialog's proposed name; the folder browser's start folder.
        QTest::addColumn<QByteArray>("proposed");
        // The entry the user clicks; none: the proposed name is taken as it stands.
        QTest::addColumn<QString>("pick");
        // The name given back; none: the choice is refused.
        QTest::addColumn<QByteArray>("taken");
        QTest::addColumn<QString>("refusal");
        const QString unreadable = "warning: The name of the file %1/caf\uFFFD.pse can't be read: "
                                   "it is not UTF-8 text.";
        const QString none;
        QTest::newRow("save under a proposed Latin-1 name, over its file")
            << Dialog::Save << QByteArrayList{"caf\xe9.pse"} << QByteArray("caf\xe9.pse") << none
            << QByteArray() << unreadable;
        QTest::newRow("save under a proposed Latin-1 name, as a new file")
            << Dialog::Save << QByteArrayList{} << QByteArray("caf\xe9.pse") << none << QByteArray()
            << unreadable;
        QTest::newRow("open a name holding U+FFFD beside a Latin-1 one that shows the same")
            << Dialog::Open << QByteArrayList{"caf\xef\xbf\xbd.pse", "caf\xe9.pse"} << QByteArray()
            << "caf\uFFFD.pse" << QByteArray() << unreadable;
        QTest::newRow("choose a folder holding U+FFFD beside a Latin-1 one that shows the same")
            << Dialog::Folder << QByteArrayList{"caf\xef\xbf\xbd/", "caf\xe9/"} << QByteArray()
            << "caf\uFFFD" << QByteArray()
            << "warning: The name of the folder %1/caf\uFFFD can't be read: it is not UTF-8 text.";
        QTest::newRow("save under a proposed UTF-8 name")
            << Dialog::Save << QByteArrayList{} << QByteArray("caf\xc3\xa9.pse") << none
            << QByteArray("caf\xc3\xa9.pse") << none;
        QTest::newRow("open a UTF-8 name")
            << Dialog::Open << QByteArrayList{"caf\xc3\xa9.pse"} << QByteArray() << "caf\u00e9.pse"
            << QByteArray("caf\xc3\xa9.pse") << none;
        QTest::newRow("open a name that holds U+FFFD")
            << Dialog::Open << QByteArrayList{"caf\xef\xbf\xbd.pse"} << QByteArray()
            << "caf\uFFFD.pse" << QByteArray("caf\xef\xbf\xbd.pse") << none;
        QTest::newRow("choose a UTF-8 folder")
            << Dialog::Folder << QByteArrayList{"caf\xc3\xa9/"} << QByteArray() << "caf\u00e9"
            << QByteArray("caf\xc3\xa9") << none;
        QTest::newRow("choose a folder that holds U+FFFD")
            << Dialog::Folder << QByteArrayList{"caf\xef\xbf\xbd/"} << QByteArray() << "caf\uFFFD"
            << QByteArray("caf\xef\xbf\xbd") << none;
    }

    void aChosenNameIsItsBytesOrRefused() {
        QFETCH(Dialog, dialog);
        QFETCH(QByteArrayList, entries);
        QFETCH(QByteArray, proposed);
        QFETCH(QString, pick);
        QFETCH(QByteArray, taken);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const fs::path root = folder.path().toStdString();
        for (const QByteArray& entry : entries) {
            if (entry.endsWith('/'))
                fs::create_directory(root / entry.chopped(1).toStdString());
            else
                std::ofstream(root / entry.toStdString(), std::ios::binary) << "old";
        }
        QtPrompter prompter;
        DialogUser user(pick);
        const std::string filter = "Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||";
        std::optional<std::string> chosen;
        switch (dialog) {
        case Dialog::Open:
            chosen = prompter.chooseFile(openFileDialog(filter, root.string()));
            break;
        case Dialog::Save:
            chosen = prompter.chooseFile(
                saveFileDialog(filter, "pse", proposed.toStdString(), root.string()));
            break;
        case Dialog::Folder:
            chosen = prompter.chooseFolder("Motion Root", (root / proposed.toStdString()).string());
            break;
        }
        removeEntries(folder);
        QVERIFY(user.accepted);
        if (!taken.isEmpty()) {
            QVERIFY(chosen);
            QCOMPARE(QByteArray::fromStdString(*chosen),
                     QByteArray::fromStdString((root / taken.toStdString()).string()));
            QCOMPARE(user.boxes, QStringList());
        } else {
            QCOMPARE(chosen, std::optional<std::string>());
            QCOMPARE(user.boxes, QStringList{refusal.arg(folder.path())});
        }
    }

    // Save Pse of a pose opened by its Latin-1 name, as the command line opens it: the dialog
    // proposes Qt's text of the name, which names another file. Nothing is written.
    void savePseUnderAProposedLatin1NameWritesNothing() {
        QTemporaryDir folder;
        const fs::path root = folder.path().toStdString();
        const std::string pose = "#VELDKPF V1.2\n0 0 0 0 0 0\n1\n/r2/c1-Joint2:21 ,\n40.000000\n";
        std::ofstream(root / "caf\xe9.pse", std::ios::binary) << pose;
        MemorySettings settings;
        settings.setString(FileSection, PseFilePathKey, root.string() + "/");
        QtPrompter prompter;
        auto frame = std::make_unique<CMainFrame>(settings, prompter, TARVIK_DATA_DIR);
        prompter.setParent(frame.get());
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QVERIFY(frame->OpenNamedFile((root / "caf\xe9.pse").string()));
        QCOMPARE(frame->document()->PseFileName, std::string("caf\xe9.pse"));
        {
            DialogUser user;
            frame->command(Command::SavePse)->trigger();
            QVERIFY(user.accepted);
            QCOMPARE(user.boxes, QStringList{"warning: The name of the file " + folder.path() +
                                             "/caf\uFFFD.pse can't be read: it is not UTF-8 "
                                             "text."});
        }
        frame.reset();
        const std::vector<std::string> names = namesIn(root);
        const std::string kept = bytesOf(root / "caf\xe9.pse");
        removeEntries(folder);
        QCOMPARE(names, std::vector<std::string>{"caf\xe9.pse"});
        QCOMPARE(kept, pose);
    }
};

QTEST_MAIN(FileDialogNamesTest)
#include "file_dialog_names_test.moc"
