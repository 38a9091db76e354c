// The command glyphs: every command has a picture of its own (no letters
// standing in for one); the standard ones come from the desktop's icon theme
// by their standard names, and from the bundled copies of the same icons
// when the desktop has no theme.
#include "shell/ui/command_glyphs.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace lum {
namespace {

constexpr int kSize = 24;

bool Transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Puts the icon theme back after a test chose its own.
class CommandGlyphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        theme_ = QIcon::themeName();
        paths_ = QIcon::themeSearchPaths();
        fallback_ = QIcon::fallbackThemeName();
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setFallbackThemeName(fallback_);
        QIcon::setThemeName(theme_);
    }
    // A desktop without any icon theme.
    static void NoTheme(const QString& emptyDir)
    {
        QIcon::setThemeSearchPaths({emptyDir});
        QIcon::setFallbackThemeName(QStringLiteral("none-at-all"));
        QIcon::setThemeName(QStringLiteral("none-at-all"));
    }

    QString theme_;
    QStringList paths_;
    QString fallback_;
};

TEST_F(CommandGlyphs, EveryCommandHasAPictureOfItsOwn)
{
    QTemporaryDir empty;
    NoTheme(empty.path());
    std::map<QByteArray, int> seen;
    for (int command = 0; command <= kLastCommandGlyph; ++command) {
        SCOPED_TRACE(command);
        const QImage glyph = CommandGlyph(command, kSize).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(glyph.size(), QSize(kSize, kSize));
        // 0 and 32 are no commands: nothing shows for them.
        if (command == 0 || command == 32) {
            EXPECT_TRUE(Transparent(glyph));
            continue;
        }
        EXPECT_FALSE(Transparent(glyph)) << "a command without a picture";
        const QByteArray bytes(reinterpret_cast<const char*>(glyph.constBits()), glyph.sizeInBytes());
        const auto [it, fresh] = seen.emplace(bytes, command);
        EXPECT_TRUE(fresh) << "looks like command " << it->second;
    }
}

// Without a theme the standard commands show the bundled icons: the very
// PNG files of the icon-theme package, read here on their own.
TEST_F(CommandGlyphs, WithoutAThemeTheBundledStandardIconsShow)
{
    QTemporaryDir empty;
    NoTheme(empty.path());
    const struct {
        int command;
        const char* name;
    } standard[] = {
        {1, "document-new"},      {4, "document-open"},   {6, "document-save"},
        {9, "window-close"},      {11, "document-print"}, {12, "document-print-preview"},
        {13, "application-exit"}, {16, "edit-cut"},       {17, "edit-copy"},
        {18, "edit-paste"},       {19, "edit-delete"},    {22, "zoom-in"},
        {23, "zoom-out"},         {34, "help-contents"},
    };
    for (const auto& s : standard) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(CommandIconName(s.command), QLatin1String(s.name));
        const QImage file(QStringLiteral(LUM_SOURCE_DIR "/shell/ui/icons/%1.png").arg(QLatin1String(s.name)));
        ASSERT_EQ(file.size(), QSize(kSize, kSize));
        EXPECT_EQ(CommandGlyph(s.command, kSize).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    EXPECT_EQ(CommandIconName(2), QString()) << "a data module has no standard icon";
}

// With a theme, its icon of the standard name wins over the bundled one.
TEST_F(CommandGlyphs, TheDesktopsThemeIsAskedByTheStandardName)
{
    QTemporaryDir root;
    const QString theme = root.filePath(QStringLiteral("Plain"));
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/24x24/actions")));
    QFile index(theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Plain\nDirectories=24x24/actions\n\n"
                "[24x24/actions]\nSize=24\nContext=Actions\nType=Fixed\n");
    index.close();
    QImage red(kSize, kSize, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme + QStringLiteral("/24x24/actions/document-save.png")));

    QIcon::setThemeSearchPaths({root.path()});
    QIcon::setThemeName(QStringLiteral("Plain"));
    EXPECT_EQ(CommandGlyph(6, kSize).pixelColor(12, 12), QColor(Qt::red));
    // A name the theme lacks still shows the bundled icon.
    EXPECT_FALSE(Transparent(CommandGlyph(1, kSize)));
}

}  // namespace
}  // namespace lum
