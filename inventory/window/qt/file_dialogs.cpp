#include "window/qt/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

#include "store/qt/shown_text.h"

namespace belvane::window {

namespace {

// The file dialog. In Open, a name that exists but is no regular file (a
// FIFO, a device, a link to one) gets the dialog's message for a name that
// does not exist, and the dialog stays open: it is no inventory, and reading
// it could wait for ever.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        if (acceptMode() == AcceptOpen) {
            for (const QString& file : selectedFiles()) {
                const QFileInfo info(file);
                if (info.exists() && !info.isDir() && !info.isFile()) {
                    QMessageBox::warning(this, windowTitle(),
                                         QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                                         "correct file name was given.")
                                             .arg(info.fileName()));
                    return;
                }
            }
        }
        QFileDialog::accept();
    }
};

// The file list in detail, its Size, Type and Date Modified columns whole
// and the name taking the rest, in a dialog wide enough for all four.
void fit_file_columns(QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QFontMetrics fm(dialog.font());
    QSize size(fm.averageCharWidth() * 130, fm.lineSpacing() * 28);
    if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size.expandedTo(dialog.sizeHint()));
}

}  // namespace

std::optional<ChosenFile> QtFileDialogs::choose(bool save, std::string_view description, std::string_view pattern,
                                                std::string_view extension) {
    FileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The list shows the description as it stands; the pattern decides.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(from_windows1252(description) + QStringLiteral(" (") + from_windows1252(pattern) +
                         QStringLiteral(")"));
    dialog.setDefaultSuffix(from_windows1252(extension));
    dialog.setDirectory(QDir::currentPath());
    if (save) {
        dialog.setWindowTitle(QStringLiteral("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setWindowTitle(QStringLiteral("Open"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    fit_file_columns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString path = QDir::toNativeSeparators(dialog.selectedFiles().first());
    QByteArray encoded = QFile::encodeName(path);
    QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    return ChosenFile{std::string(encoded.constData(), static_cast<std::size_t>(encoded.size())),
                      std::string(name.constData(), static_cast<std::size_t>(name.size()))};
}

std::optional<ChosenFile> QtFileDialogs::choose_file_to_open(std::string_view d, std::string_view p,
                                                             std::string_view e) {
    return choose(false, d, p, e);
}

std::optional<ChosenFile> QtFileDialogs::choose_file_to_save(std::string_view d, std::string_view p,
                                                             std::string_view e) {
    return choose(true, d, p, e);
}

}  // namespace belvane::window
