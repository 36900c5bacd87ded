#include "Dialogs.h"

#include "Forms.h"
#include "qt/QtGlue.h"
#include "SysUtils.h"

#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QIconEngine>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool TSaveDialog::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "DefaultExt")
        DefaultExt = value.AsText(name);
    else if (name == "Filter")
        Filter = value.AsText(name);
    else if (name == "FilterIndex")
        FilterIndex = value.AsInt(name);
    else if (name == "Title")
        Title = value.AsText(name);
    else if (name == "Options") {
        if (value.kind != TResourceValue::Set)
            throw EResourceError("Options expects a set");
        Options = 0;
        for (const String& option : value.items) {
            if (option == "ofOverwritePrompt")
                Options |= ofOverwritePrompt;
            else if (option == "ofHideReadOnly")
                Options |= ofHideReadOnly;
            else if (option == "ofEnableSizing")
                Options |= ofEnableSizing;
            else
                throw EResourceError("Unknown save dialog option " + option);
        }
    } else
        return TComponent::SetProperty(name, value);
    return true;
}

// --- save dialog ---------------------------------------------------------------

namespace {

struct TFileType {
    String text;
    std::vector<String> patterns;
};

String Trimmed(const String& text)
{
    const size_t begin = text.find_first_not_of(' ');
    if (begin == String::npos)
        return String();
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::vector<String> Split(const String& text, char separator)
{
    std::vector<String> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == String::npos ? String::npos : end - begin));
        if (end == String::npos)
            return parts;
        begin = end + 1;
    }
}

// "text|patterns|text|patterns", the patterns of a type separated by ';'.
std::vector<TFileType> ParseFilter(const String& filter)
{
    std::vector<TFileType> types;
    const std::vector<String> fields = Split(filter, '|');
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        TFileType type{fields[i], {}};
        for (const String& pattern : Split(fields[i + 1], ';'))
            if (!Trimmed(pattern).empty())
                type.patterns.push_back(Trimmed(pattern));
        types.push_back(type);
    }
    return types;
}

// Qt reads a type's patterns from the last parenthesised group and, with
// HideNameFilterDetails, shows the text without that group.
QString QtNameFilter(const TFileType& type)
{
    String patterns;
    for (const String& pattern : type.patterns)
        patterns += (patterns.empty() ? "" : " ") + pattern;
    return QString::fromStdString(type.text + " (" + patterns + ")");
}

// A typed name without extension gets the chosen type's own extension (its
// first pattern's, when that names one), so the overwrite question asks
// about the file that is written; otherwise DefaultExt.
QString SuffixFor(const TFileType& type, const String& defaultExt)
{
    const String first = type.patterns.empty() ? String() : type.patterns.front();
    const String extension = ExtractFileExt(first);
    if (extension.size() > 1 && extension.find_first_of("*?") == String::npos)
        return QString::fromStdString(extension.substr(1));
    return QString::fromStdString(defaultExt);
}

// The type a name filter of the dialog stands for; Qt gives it back either
// whole or as the text it shows.
int IndexOfType(const std::vector<TFileType>& types, const QStringList& nameFilters, const QString& shown)
{
    for (size_t i = 0; i < types.size(); ++i)
        if (shown == nameFilters[i] || shown.toStdString() == types[i].text)
            return static_cast<int>(i);
    return -1;
}

// No icon, as on a desktop without an icon theme, but one the dialog's side
// bar leaves alone: it enlarges every icon smaller than its own size without
// asking whether the icon is null, which scales a null pixmap. Null to all
// that ask, and of no size below the side bar's, it draws nothing and takes
// no room, just as the theme's missing icon.
class NoIconEngine : public QIconEngine {
public:
    bool isNull() override { return true; }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return size.width() >= SideBarIconSize ? size : QSize();
    }
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    QPixmap pixmap(const QSize&, QIcon::Mode, QIcon::State) override { return QPixmap(); }
    QIconEngine* clone() const override { return new NoIconEngine; }

private:
    static constexpr int SideBarIconSize = 32;
};

// Types and icons by name alone: the dialog never opens a file to guess its
// type, so no folder (/proc, /sys, FIFOs, slow network mounts) can hang it.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QIcon icon(IconType type) const override
    {
        const QIcon themed = QAbstractFileIconProvider::icon(type);
        return themed.isNull() ? QIcon(new NoIconEngine) : themed;
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QAbstractFileIconProvider::type(info);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// Qt's save dialog stays open without a word on a name longer than its
// folder allows.
bool NameTooLong(const QString& file)
{
    const QFileInfo info(file);
    if (info.exists())
        return false;
    const long longest = ::pathconf(QFile::encodeName(info.path()).constData(), _PC_NAME_MAX);
    return longest >= 0 && info.fileName().length() > longest;
}

bool Exists(const String& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Picks the default suffix from the type shown when the user accepts, before
// Qt completes the name and asks about overwriting.
class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, const std::vector<TFileType>& types, const QStringList& nameFilters,
                   const TSaveDialog& owner)
        : QFileDialog(parent), types_(types), nameFilters_(nameFilters), owner_(owner)
    {
    }
    void accept() override
    {
        const int index = IndexOfType(types_, nameFilters_, selectedNameFilter());
        setDefaultSuffix(index >= 0 ? SuffixFor(types_[index], owner_.DefaultExt)
                                    : QString::fromStdString(owner_.DefaultExt));
        // Such a name is returned all the same, so the write says plainly
        // that the file cannot be created.
        const QStringList files = selectedFiles();
        if (files.size() == 1 && NameTooLong(files.front())) {
            QDialog::accept();
            return;
        }
        if (files.size() == 1 && !ReplacingConfirmed(files.front(), index + 1))
            return;
        QFileDialog::accept();
    }

private:
    // Qt's own question would show a name that looks like markup as rich
    // text, so the dialog asks it itself (Qt's is turned off): first about
    // the name the file is written under when that differs, then, as Qt
    // does, about the chosen name. No keeps the dialog open.
    bool ReplacingConfirmed(const QString& chosen, int filterIndex)
    {
        const QFileInfo info(chosen);
        if (!(owner_.Options & ofOverwritePrompt) || info.isDir())
            return true;
        const String written = owner_.NameToWrite ? owner_.NameToWrite(chosen.toStdString(), filterIndex)
                                                  : chosen.toStdString();
        if (written != chosen.toStdString() && Exists(written) && !YesToReplacing(ExtractFileName(written)))
            return false;
        return !info.exists() || YesToReplacing(info.fileName().toStdString());
    }

    // Qt's question about one file, its default No.
    bool YesToReplacing(const String& fileName)
    {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                            .arg(QString::fromStdString(fileName)),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    }

    const std::vector<TFileType>& types_;
    const QStringList& nameFilters_;
    const TSaveDialog& owner_;
};

bool FolderExists(const String& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The deepest folder on the way to path that still exists.
String NearestExistingFolder(String path)
{
    while (!path.empty() && !FolderExists(path)) {
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        path = ExtractFilePath(path);
    }
    return path;
}

} // namespace

bool TSaveDialog::Execute()
{
    const std::vector<TFileType> types = ParseFilter(Filter);
    QStringList nameFilters;
    for (const TFileType& type : types)
        nameFilters << QtNameFilter(type);

    NameOnlyIconProvider iconProvider;
    SaveFileDialog dialog(DialogParent(), types, nameFilters, *this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // SaveFileDialog asks itself
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(Options & ofEnableSizing);
    if (!Title.empty())
        dialog.setWindowTitle(QString::fromStdString(Title));
    dialog.setNameFilters(nameFilters);
    if (!types.empty()) {
        const int shown = FilterIndex >= 1 && FilterIndex <= static_cast<int>(types.size()) ? FilterIndex : 1;
        dialog.selectNameFilter(nameFilters[shown - 1]);
    }
    dialog.setIconProvider(&iconProvider);
    if (!FileName.empty()) {
        const String folder = ExtractFilePath(FileName);
        const String shown = NearestExistingFolder(folder);
        if (!shown.empty())
            dialog.setDirectory(QString::fromStdString(shown));
        // A name whose folder has gone keeps its whole path (shown from the
        // nearest folder that is left): saving it then fails plainly rather
        // than writing somewhere else.
        dialog.selectFile(QString::fromStdString(shown == folder ? ExtractFileName(FileName) : FileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().front().toStdString();
    if (!types.empty())
        FilterIndex = IndexOfType(types, nameFilters, dialog.selectedNameFilter()) + 1;
    return true;
}

// --- message boxes -----------------------------------------------------------------

int MessageDlg(const String& message, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    static const struct {
        const char* title;
        QMessageBox::Icon icon;
    } kinds[] = {{"Warning", QMessageBox::Warning},
                 {"Error", QMessageBox::Critical},
                 {"Information", QMessageBox::Information},
                 {"Confirmation", QMessageBox::Question}};
    QMessageBox box(kinds[type].icon, kinds[type].title, QString::fromStdString(message));
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = (buttons & mbOK) ? box.addButton("OK", QMessageBox::AcceptRole) : nullptr;
    QPushButton* cancel = (buttons & mbCancel) ? box.addButton("Cancel", QMessageBox::RejectRole) : nullptr;
    if (ok)
        box.setDefaultButton(ok);
    // Esc and the close box both end the box through its escape button.
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    return box.clickedButton() == ok && ok ? mrOk : mrCancel;
}
