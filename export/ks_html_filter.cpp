/*
 * Writes a report as HTML, with each text item, box and picture placed as an absolutely positioned
 * DIV. StartDocument copies the global HTML settings, picks the navigator texts, checks the image
 * folder and opens either one atomic stream (single file) or an atomic file set with one file per
 * page. PageBegin starts a page buffer, the output calls emit into it through Put, and EndPage
 * writes it out. FinishDocument adds each page's navigator and closing tags and commits, and
 * Finish drops both writers. File steps run inside Guarded, so an exception cancels the set and
 * reports through CreateFailed.
 */
#include "export/ks_html_filter.h"

#include "engine/model/frame.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable.h"
#include "framework/core/exceptions.h"
#include "framework/streams/atomic_file_stream.h"
#include "framework/system/ui_services.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace lum {

LUM_REGISTER(TKsQRHTMLFilter)

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const char* const kNavColor = "#FFFFFF";
const char* const kNavBackground = "#0B03A0";
const char* const kNavHover = "#FBA71A";
// Tooltip titles in navigator order: first, previous, next, last. StartDocument fills links_ and
// Navigator builds its targets in this same order.
const char* const kLinkTitles[4] = {"First Page", "Previous Page", "Next Page", "Last Page"};

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

}  // namespace

TKsQRHTMLFilter::TKsQRHTMLFilter(const QString& fileName) : TKsQRDocumentFilter(fileName) {}

TKsQRHTMLFilter::~TKsQRHTMLFilter() = default;

const TKsQRHTMLSettings& TKsQRHTMLFilter::Settings() const { return *KsQRExportSettings()->HTML(); }

// Does nothing once the run has failed. If the step throws an Exception, it drops the single-file
// stream and cancels the file set before reporting the message, so the set's partial output is
// cancelled rather than committed.
template <class F>
void TKsQRHTMLFilter::Guarded(F step)
{
    if (Failed())
        return;
    try {
        step();
    } catch (const Exception& e) {
        single_.reset();
        if (files_)
            files_->Cancel();
        CreateFailed(e.Message());
    }
}

// ColorToRGB keeps red in the low byte, so the low and high bytes are swapped into RRGGBB order.
// Example: rgb 0x00A0B0 gives 0xB0A000, written "B0A000". Example: rgb 0x120000 gives 0x12, which
// is padded to "000012".
QByteArray TKsQRHTMLFilter::HexColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QByteArray::number((rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF), 16)
        .toUpper()
        .rightJustified(6, '0');
}

// Each space becomes &nbsp;, so a run of spaces keeps its width instead of collapsing as HTML
// whitespace does.
QString TKsQRHTMLFilter::EscapeString(const QString& text) const
{
    return EscapeMarkup(text).replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
}

// Works on code points, not UTF-16 units, so a surrogate pair becomes one reference. The four
// markup characters are escaped, and every code point above 127 is written as a decimal reference,
// so the result is pure ASCII. Example: "é" becomes "&#233;".
QString TKsQRHTMLFilter::EscapeMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    const QList<uint> codePoints = text.toUcs4();
    for (uint c : codePoints) {
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            if (c < 128)
                out += QChar(static_cast<char16_t>(c));
            else
                out += QStringLiteral("&#%1;").arg(c);
        }
    }
    return out;
}

// In single-file mode PageBegin sets yOffset_ so the pages stack downward. Example: page 3 with a
// page height of 1000 is drawn 2000 lower.
double TKsQRHTMLFilter::YUnit(double y) const { return Inherited::YUnit(y) + yOffset_; }

// ---- the run

void TKsQRHTMLFilter::StartDocument()
{
    // Clears everything a previous run left before any new file is opened.
    const TKsQRHTMLSettings& s = Settings();
    files_.reset();
    single_.reset();
    pageNames_.clear();
    images_.clear();
    page_.clear();
    pageOpen_ = false;
    yOffset_ = 0;
    singleFile_ = s.SingleFile();
    // Only UseTextLinks takes the texts from the settings; otherwise fixed glyph strings in a
    // symbol font are used. The settings keep First, Last, Next, Previous, but links_ is filled as
    // first, previous, next, last.
    if (s.UseTextLinks()) {
        navFont_ = QStringLiteral("arial");
        links_[0] = s.FirstLinkText();
        links_[1] = s.PrevLinkText();
        links_[2] = s.NextLinkText();
        links_[3] = s.LastLinkText();
    } else if (s.GraphicNavUseWebdings()) {
        navFont_ = QStringLiteral("webdings");
        links_[0] = QStringLiteral("9");
        links_[1] = QStringLiteral("3");
        links_[2] = QStringLiteral("4");
        links_[3] = QStringLiteral(":");
    } else {
        navFont_ = QStringLiteral("wingdings");
        links_[0] = QStringLiteral("&#217;");
        links_[1] = QStringLiteral("&#215;");
        links_[2] = QStringLiteral("&#216;");
        links_[3] = QStringLiteral("&#218;");
    }
    // The image folder lies inside the export file's folder: a loaded
    // report's settings must not send files elsewhere.
    imageFolder_.clear();
    // Fails with the ENOENT reason before anything is created when the export file's folder does
    // not exist.
    if (!QFileInfo(QFileInfo(FileName()).absolutePath()).isDir()) {
        CreateFailed(CreateFileMessage(FileName(), SystemReason(ENOENT)));
        return;
    }
    QString dir = s.ImageDir().trimmed();
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir exportFolder = QFileInfo(FileName()).absoluteDir();
    if (!dir.isEmpty()) {
        const QString clean = QDir::cleanPath(dir);
        // Backslashes were turned into slashes first, so "..\x" is caught as "../x". Example:
        // "img/../.." cleans to ".." and is refused. Example: "a/../img" cleans to "img" and
        // becomes the export folder's img.
        if (QDir::isAbsolutePath(dir) || clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"))) {
            SetFailed(true);
            Ui().MessageBox(
                QStringLiteral("The image folder \"%1\" must lie inside the export file's folder").arg(s.ImageDir()),
                QStringLiteral("Error"), MB_OK | MB_ICONERROR);
            return;
        }
        imageFolder_ = exportFolder.filePath(clean);
    }
    // In single-file mode the export file is the only page name, and PageBegin never asks PageName
    // for more.
    if (singleFile_) {
        try {
            single_ = std::make_unique<TAtomicFileStream>(FileName());
        } catch (const Exception& e) {
            CreateFailed(e.Message());
            return;
        }
        pageNames_ << FileName();
        AddWrittenFile(FileName());
        return;
    }
    try {
        files_ = std::make_unique<TAtomicFileSet>(FileName());
    } catch (const Exception& e) {
        CreateFailed(e.Message());
        return;
    }
    // The names of all pages are known when the pages were stored before.
    int count = PrinterPageCount();
    // When the stored printer has finished, its page count is final, so every page can be named
    // now and Navigator can link to pages not yet written. Otherwise PrinterPageCount is used, and
    // PageBegin names later pages as they come.
    if (TQRPrinter* stored = OriginalQRPrinter(); stored && stored->Status() == mpFinished)
        count = stored->PageCount();
    for (int page = 1; page <= count; ++page)
        PageName(page);
}

// Names pages in order up to page (which must be at least 1) and records each name as a written
// file. Example: with 2 names held, PageName(4) makes names 3 and 4.
QString TKsQRHTMLFilter::PageName(int page)
{
    while (pageNames_.size() < page) {
        const QString name = MakePageFileName(static_cast<int>(pageNames_.size()) + 1);
        pageNames_ << name;
        AddWrittenFile(name);
    }
    return pageNames_.at(page - 1);
}

// Links are relative to the export file's folder. Example: export /out/r.htm and picture
// /out/img/p.jpg give "img/p.jpg".
QString TKsQRHTMLFilter::LinkTo(const QString& path) const
{
    return QFileInfo(FileName()).absoluteDir().relativeFilePath(QFileInfo(path).absoluteFilePath());
}

// Every text from the settings is escaped; Producer comes from a constant. The navigator styles
// are written only for separate pages, since a single file gets no navigator.
QByteArray TKsQRHTMLFilter::Header() const
{
    const TKsQRHTMLSettings& s = Settings();
    const auto meta = [](const char* name, const QString& content) {
        return QByteArray("<META NAME=\"") + name + "\" CONTENT=\"" + content.toUtf8() + "\">\r\n";
    };
    QByteArray out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 transitional//EN\">\r\n<HTML> <HEAD>\r\n<TITLE>" +
        Utf8(EscapeMarkup(Title())) + "</TITLE>\r\n";
    out += "<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css\">\r\n";
    out += meta("Keywords", EscapeMarkup(s.Keywords()));
    out += meta("Author", EscapeMarkup(s.Author()));
    out += meta("Creator", EscapeMarkup(s.Creator()));
    out += meta("Producer", QString::fromLatin1(kKsQRLibraryName));
    if (!singleFile_ && s.ShowNavigator()) {
        const QByteArray font = navFont_.toLatin1();
        out += "<STYLE>\r\n<!--\r\n";
        out += "  A:link {font: 18pt " + font + "; text-decoration: none; color: " + kNavColor +
            "; background-color: " + kNavBackground + "}\r\n";
        out += "  A:visited {font: 18pt " + font + "; text-decoration: none; color: " + kNavColor +
            "; background-color: " + kNavBackground + "}\r\n";
        out += "  A:hover {font: 18pt " + font + "; text-decoration: none; color: " + kNavHover +
            "; background-color: " + kNavBackground + "}\r\n";
        out += "-->\r\n</STYLE>";
    }
    out += "</HEAD>\r\n<BODY BGCOLOR = \"#FFFFFF\">\r\n";
    return out;
}

// Separate pages each get their own header. In a single file only page 1 does, because all pages
// share one document.
void TKsQRHTMLFilter::PageBegin()
{
    if (Failed())
        return;
    page_.clear();
    yOffset_ = singleFile_ ? (PageNo() - 1) * PageHeight() : 0;
    if (!singleFile_) {
        PageName(PageNo());
        page_ = Header();
    } else if (PageNo() == 1) {
        page_ = Header();
    }
    pageOpen_ = true;
}

void TKsQRHTMLFilter::TextOutput(const TKsQrTextRec& rec)
{
    if (Failed() || !pageOpen_)
        return;
    // Left is the anchor: right-justified text ends there, and centred text is centred on it.
    // Example: Left 300 and Width 100 centred give 250.
    double left = rec.Left;
    if (rec.Alignment == taRightJustify)
        left -= rec.Width;
    else if (rec.Alignment == taCenter)
        left -= rec.Width / 2;
    QByteArray font = "font:";
    if (rec.FontStyle & kKsItalic)
        font += " italic";
    if (rec.FontStyle & kKsBold)
        font += " bold";
    font += ' ' + QByteArray::number(rec.FontSize) + "pt " + Utf8(rec.FontName);
    if (rec.FontStyle & (kKsUnderline | kKsStrikeOut)) {
        font += "; text-decoration:";
        if (rec.FontStyle & kKsUnderline)
            font += " underline";
        if (rec.FontStyle & kKsStrikeOut)
            font += " line-through";
    }
    Put("<DIV STYLE=\"position: absolute; top: " + Num(rec.Top) + "px; left: " + Num(left) +
        "px; width: " + Num(rec.Width * 2.5) + "px; " + font + "; color: #" + HexColor(rec.FontColor) + "\">" +
        Utf8(rec.Text) + "</DIV>" + kCrLf);
}

// Each drawn side adds a declaration that starts with "; ", so the result can follow other
// declarations. A null frame gives an empty string. Example: a width 2 top side gives ";
// border-top: 2px solid #RRGGBB".
QByteArray TKsQRHTMLFilter::BorderText(const TQRFrame* frame) const
{
    QByteArray out;
    if (!frame)
        return out;
    const QByteArray line = QByteArray::number(frame->Width()) + "px solid #" + HexColor(frame->Color());
    if (frame->DrawTop())
        out += "; border-top: " + line;
    if (frame->DrawRight())
        out += "; border-right: " + line;
    if (frame->DrawBottom())
        out += "; border-bottom: " + line;
    if (frame->DrawLeft())
        out += "; border-Left: " + line;
    return out;
}

void TKsQRHTMLFilter::WriteBox(const TKsRect& position, TColor color, bool filled, const TQRFrame* frame)
{
    if (Failed() || !pageOpen_)
        return;
    QByteArray out = "<DIV STYLE=\"font: 0pt";
    if (filled)
        out += "; background-color: #" + HexColor(color);
    out += "; position: absolute; top: " + Num(position.Top) + "px; left: " + Num(position.Left) +
        "px; width: " + Num(position.Width) + "px; height: " + Num(position.Height) + "px" + BorderText(frame) +
        "\"></DIV>";
    Put(out);
}

void TKsQRHTMLFilter::WritePicture(TQRPrintable* printable, const TKsRect& position, const QImage* bitmap,
                                   bool frameAfter)
{
    const TKsQRHTMLSettings& s = Settings();
    if (Failed() || !pageOpen_ || !printable || !s.ExportImages())
        return;
    // A negative index means a new image must be encoded; otherwise the index names an earlier
    // entry of images_ whose picture is reused.
    int index = ChooseImage(printable, bitmap != nullptr, static_cast<int>(images_.size()),
                            [this](int i) { return images_[static_cast<size_t>(i)].source; });
    if (index < 0) {
        QImage image = bitmap ? *bitmap : PrintablePicture(*printable, s.ImagePixelFormat());
        if (image.isNull())
            return;
        // Without an image folder, pictures go beside the export file. Names are the base name
        // plus "_I" and a four-digit number. Example: the third picture of "report" is
        // "report_I0003", which OnMakeImgFileName may still change along with the alt text.
        const QString folder = imageFolder_.isEmpty() ? QFileInfo(FileName()).absolutePath() : imageFolder_;
        const int number = static_cast<int>(images_.size()) + 1;
        QString name = QDir(folder).filePath(QString::asprintf("%s_I%.4d", qUtf8Printable(BaseName()), number));
        QString alt = printable->Name();
        if (const TMakeImgFileNameEvent& event = KsQRExportSettings()->OnMakeImgFileName)
            event(this, name, alt, PageNo());
        QString written;
        Guarded([&] {
            // The pictures beside a single file are a set made with the first.
            if (!files_)
                files_ = std::make_unique<TAtomicFileSet>(FileName());
            // The folder is made with the first picture that goes there.
            if (!imageFolder_.isEmpty())
                files_->MakeFolder(imageFolder_);
            written = WriteImageFile(*files_, image, name, s.ExportImageFormat(), s.JPEGQuality());
        });
        if (Failed())
            return;
        // number was images_.size()+1, so the new entry's index is the position push_back gives
        // it.
        index = number - 1;
        images_.push_back({printable, LinkTo(written), alt});
        GraphicEncoded(printable, index);
    }
    const TImage& image = images_[static_cast<size_t>(index)];
    // Spaces in the link become %20 after markup escaping, so the SRC stays one valid URL.
    Put("<DIV STYLE=\"position: absolute; top: " + Num(position.Top) + "px; left: " + Num(position.Left) +
        "px; width: " + Num(position.Width) + "px; height: " + Num(position.Height) + "px\"><IMG SRC=\"" +
        Utf8(EscapeMarkup(image.link).replace(QLatin1Char(' '), QLatin1String("%20"))) + "\" ALT=\"" +
        Utf8(EscapeMarkup(image.alt)) + "\"></DIV>");
    if (frameAfter && printable->Frame()->AnyFrame())
        WriteBox(position, printable->Color(), false, printable->Frame());
}

QByteArray TKsQRHTMLFilter::Navigator(int page, int count) const
{
    // Targets follow links_ order: first, previous, next, last.
    const int targets[4] = {1, page - 1, page + 1, count};
    QByteArray out = "<DIV STYLE=\"position: absolute; top: " + Num(PageHeight() + 10) +
        "px\"><HR SIZE= 2 WIDTH= " + Num(PageWidth()) + " NOSHADE></DIV>" + kCrLf;
    out += "<DIV STYLE=\"position: absolute; top: " + Num(PageHeight() + 20) + "px; left: " + Num(0) +
        "px; font: 18pt " + navFont_.toLatin1() + "; color: " + kNavColor + "; background: " + kNavBackground + "\">";
    for (int i = 0; i < 4; ++i) {
        // No way back from the first page, none on from the last.
        const bool live = i < 2 ? page > 1 : page < count;
        QByteArray href;
        if (live) {
            const QString target = pageNames_.at(targets[i] - 1);
            href =
                "HREF=\"" + Utf8(EscapeMarkup(LinkTo(target)).replace(QLatin1Char(' '), QLatin1String("%20"))) + "\" ";
        }
        if (i > 0)
            out += "&nbsp;";
        out += "<A " + href + "TITLE=\"" + kLinkTitles[i] + "\">" + Utf8(links_[i]) + "</A>";
    }
    return out + "</DIV>" + kCrLf;
}

void TKsQRHTMLFilter::EndPage()
{
    Inherited::EndPage();
    // The page is closed even after a failure, so later drawing calls for it are ignored.
    if (!pageOpen_ || Failed()) {
        pageOpen_ = false;
        return;
    }
    pageOpen_ = false;
    // The report frame is drawn around the area inside the four margins.
    if (const TQRFrame* frame = ReportFrame(); frame && frame->AnyFrame()) {
        const TKsRect r =
            ConvertRect(MarginNative(0), MarginNative(1), PaperWidth() - MarginNative(0) - MarginNative(2),
                        PaperHeight() - MarginNative(1) - MarginNative(3));
        page_ += "<DIV STYLE=\"position: absolute; top: " + Num(r.Top) + "px; left: " + Num(r.Left) +
            "px; width: " + Num(r.Width) + "px; height: " + Num(r.Height) + "px " + BorderText(frame) + "\"></DIV>" +
            kCrLf;
    }
    // A single file appends each page to its one stream; otherwise the whole page goes into its
    // own named file in the set.
    Guarded([&] {
        if (singleFile_)
            single_->WriteBytes(page_);
        else
            files_->Write(pageNames_.at(PageNo() - 1), page_);
    });
    page_.clear();
}

void TKsQRHTMLFilter::FinishDocument()
{
    const QByteArray closing = "</BODY>" + kCrLf + "</HTML>" + kCrLf;
    Guarded([&] {
        if (singleFile_) {
            if (!single_)
                return;
            // PageNo() 0 means no page began, so the document still gets its header before the
            // closing tags.
            if (PageNo() == 0)
                single_->WriteBytes(Header());
            single_->WriteBytes(closing);
            // The pictures' set is committed before the page stream.
            if (files_)
                files_->Commit();
            single_->Commit();
            return;
        }
        // Pages that were named but never came (the report ran shorter) are
        // no files of this run.
        const int count = PageNo();
        // Example: 12 pages named up front but 10 printed removes names 11 and 12 from both lists.
        while (pageNames_.size() > count) {
            KsQRExportSettings()->PageFiles().removeAll(pageNames_.last());
            pageNames_.removeLast();
        }
        // The navigator needs every page's name, so it is appended to each page only here, after
        // the last page is known.
        const bool navigator = Settings().ShowNavigator() && count > 1;
        for (int page = 1; page <= count; ++page)
            files_->Append(pageNames_.at(page - 1), (navigator ? Navigator(page, count) : QByteArray()) + closing);
        files_->Commit();
    });
}

void TKsQRHTMLFilter::Finish()
{
    Inherited::Finish();
    files_.reset();  // what a failed run wrote goes with it
    single_.reset();
}

}  // namespace lum
