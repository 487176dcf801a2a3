/*
 * Shows file, message, yes/no and text-input dialogs as modal Qt dialogs over the stored parent
 * window, each titled with the program's name. File requests carry a pipe-separated filter, which
 * qtFilters turns into Qt name filters. run then shows one dialog for opening or saving and
 * returns the first chosen path with native separators.
 */
#include "platform/real/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
const QString kTitle = QStringLiteral("Lexorama");
}

QStringList QtDialogs::qtFilters(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts alternate description and patterns, and a trailing description without patterns is
    // dropped; "Text|*.txt;*.text" gives "Text (*.txt *.text)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString patterns = parts[i + 1];
        // A description whose parentheses name other patterns is cut at its first parenthesis and
        // given the real ones, so "Text (*.doc)|*.txt" becomes "Text (*.txt)".
        patterns.replace(';', ' ');
        // Qt reads the patterns from the parentheses; add them when the description lacks them.
        if (!description.contains('('))
            description += QStringLiteral(" (%1)").arg(patterns);
        else if (!description.contains(patterns))
            description = description.left(description.indexOf('(')).trimmed() + QStringLiteral(" (%1)").arg(patterns);
        out.append(description);
    }
    return out;
}

Dialogs::FileResult QtDialogs::run(const FileRequest& request, bool save)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // We ask about overwriting ourselves, in the user's language.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; 0 or an index past the last filter leaves Qt's default selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {Outcome::Cancelled, {}};
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog that names no file gives Failed rather than Cancelled.
    if (files.isEmpty())
        return {Outcome::Failed, {}};
    return {Outcome::Chosen, QDir::toNativeSeparators(files.first())};
}

Dialogs::FileResult QtDialogs::openFile(const FileRequest& request)
{
    return run(request, false);
}

Dialogs::FileResult QtDialogs::saveFile(const FileRequest& request)
{
    return run(request, true);
}

void QtDialogs::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtDialogs::askYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::inputText(const QString& prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, kTitle, prompt, QLineEdit::Normal, QString(), &ok);
    // A cancelled input returns an empty string, like accepted empty text.
    return ok ? text : QString();
}
