/*
 * Asks the user through Qt message boxes and file dialogs, each built for one call and run with
 * exec(), which does not return until the user has answered. Both open calls go through RunOpen(),
 * while the save call runs its own dialog; Configure() applies the request for all of them. Texts
 * cross as UTF-8, but paths cross in the file system's own encoding, so each kind needs its own
 * conversion. A cancelled file dialog gives nullopt or an empty list.
 */
#include "platform/ui/qt_prompter.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace quorvex {

namespace {
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// "S2文件 (*.s2 *.s72)" lines in the form the Qt dialog reads.
QString FilterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters) {
    QString patterns = Q(f.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString label = Q(f.label);
    // A label that already shows its patterns ("所有文件 (*.*)") is kept as it is.
    if (label.contains(QLatin1Char('('))) {
      // The dialog takes its patterns from the parentheses, so the label's own are cut off and the
      // request's put in: "Text (*.txt)" with "*.txt;*.log" becomes "Text (*.txt *.log)".
      QString shown = label.left(label.indexOf(QLatin1Char('('))).trimmed();
      parts << shown + " (" + patterns + ")";
    } else {
      parts << label + " (" + patterns + ")";
    }
  }
  return parts.join(QStringLiteral(";;"));
}

// An empty field leaves Qt's default in place. The folder is set before the name, so that a bare
// initial name is selected in that folder.
void Configure(QFileDialog& dialog, const FileDialogRequest& request) {
  if (!request.title.empty()) dialog.setWindowTitle(Q(request.title));
  if (!request.start_folder.empty()) dialog.setDirectory(QFile::decodeName(request.start_folder.c_str()));
  if (!request.filters.empty()) dialog.setNameFilter(FilterText(request.filters));
  if (!request.default_suffix.empty()) dialog.setDefaultSuffix(Q(request.default_suffix));
  if (!request.initial_name.empty()) dialog.selectFile(QFile::decodeName(request.initial_name.c_str()));
}

std::vector<std::string> RunOpen(QWidget* parent, const FileDialogRequest& request, bool many) {
  QFileDialog dialog(parent);
  Configure(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  std::vector<std::string> files;
  if (dialog.exec() != QDialog::Accepted) return files;
  for (const QString& f : dialog.selectedFiles()) files.push_back(NativePath(f));
  return files;
}
}  // namespace

PromptAnswer QtPrompter::Message(const std::string& text, const std::string& caption, PromptButtons buttons,
                                 PromptIcon icon) {
  QMessageBox box(parent_);
  box.setWindowTitle(caption.empty() ? QStringLiteral("Quorvex") : Q(caption));
  box.setText(Q(text));
  switch (icon) {
    case PromptIcon::kNone: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::kInformation: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::kQuestion: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::kWarning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::kError: box.setIcon(QMessageBox::Critical); break;
  }
  // The button that the Escape key or closing the window stands for. It has to be one of the
  // buttons shown, so each set below that offers a refusal names its own.
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (buttons) {
    case PromptButtons::kOk:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case PromptButtons::kOkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      escape = QMessageBox::Cancel;
      break;
    case PromptButtons::kYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      escape = QMessageBox::No;
      break;
    case PromptButtons::kYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      escape = QMessageBox::Cancel;
      break;
    case PromptButtons::kRetryCancel:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      escape = QMessageBox::Cancel;
      break;
  }
  box.setEscapeButton(escape);
  int result = box.exec();
  switch (result) {
    case QMessageBox::Ok: return PromptAnswer::kOk;
    case QMessageBox::Yes: return PromptAnswer::kYes;
    case QMessageBox::No: return PromptAnswer::kNo;
    case QMessageBox::Retry: return PromptAnswer::kRetry;
    case QMessageBox::Cancel: return PromptAnswer::kCancel;
    // A result that is no listed button counts as the escape button: kNo for a Yes/No box, kOk for
    // a lone OK, and kCancel for the rest.
    default:
      return escape == QMessageBox::No ? PromptAnswer::kNo
             : escape == QMessageBox::Ok ? PromptAnswer::kOk
                                         : PromptAnswer::kCancel;
  }
}

std::optional<std::string> QtPrompter::GetOpenFileName(const FileDialogRequest& request) {
  std::vector<std::string> files = RunOpen(parent_, request, false);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<std::string> QtPrompter::GetOpenFileNames(const FileDialogRequest& request) {
  return RunOpen(parent_, request, true);
}

std::optional<std::string> QtPrompter::GetSaveFileName(const FileDialogRequest& request) {
  QFileDialog dialog(parent_);
  Configure(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user type a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The option is the negative of the request: confirm_overwrite set to true leaves Qt's question
  // before replacing a file switched on.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return NativePath(dialog.selectedFiles().front());
}

}  // namespace quorvex
