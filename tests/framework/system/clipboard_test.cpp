/*
 * Tests the shared Clipboard() object: text round trips, text carried together with a named byte
 * block, bytes with no text, and how format names map to MIME types. Every test writes to the same
 * clipboard, so each sets content first instead of assuming it is empty.
 */
#include "framework/system/clipboard.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

const QString kBlock = QStringLiteral("ceEdit Control Block Type");

TEST(ClipboardTest, TextRoundTrips)
{
    Clipboard().SetAsText(QStringLiteral("object QRLabel1: TQRLabel\r\nend"));
    EXPECT_TRUE(Clipboard().HasText());
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("object QRLabel1: TQRLabel\r\nend"));
    EXPECT_FALSE(Clipboard().HasFormat(kBlock));
}

TEST(ClipboardTest, TextAndAPrivateBlockTravelTogether)
{
    // The length is given as 20 so the trailing zero is included: 1 + 8 + 2 + 8 + 1 bytes.
    const QByteArray block("\x02line one\r\nline two\0", 20);
    Clipboard().SetContent(QStringLiteral("line one\r\nline two"), {{kBlock, block}});
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("line one\r\nline two"));
    EXPECT_TRUE(Clipboard().HasFormat(kBlock));
    EXPECT_EQ(Clipboard().GetBytes(kBlock), block);  // bytes kept, the zero included

    // Plain text from elsewhere replaces both.
    Clipboard().SetAsText(QStringLiteral("other"));
    // Setting plain text drops the block, and GetBytes then returns an empty array.
    EXPECT_FALSE(Clipboard().HasFormat(kBlock));
    EXPECT_EQ(Clipboard().GetBytes(kBlock), QByteArray());
}

TEST(ClipboardTest, BytesAloneCarryNoText)
{
    Clipboard().SetBytes(kBlock, QByteArray("\x00x", 2));
    EXPECT_TRUE(Clipboard().HasFormat(kBlock));
    EXPECT_FALSE(Clipboard().HasText());
    EXPECT_EQ(Clipboard().AsText(), QString());
    Clipboard().Clear();
    EXPECT_FALSE(Clipboard().HasFormat(kBlock));
}

TEST(ClipboardTest, FormatNamesBecomeDistinctValidMimeTypes)
{
    // Letters are lowercased, and runs of spaces and slashes become a single hyphen, with none at
    // either end. Non-ASCII characters are dropped, and an empty name gets a fixed fallback
    // suffix.
    const struct {
        const char* name;
        const char* mime;
    } cases[] = {{"ceEdit Control Block Type", "application/x-qrlumeno-ceedit-control-block-type"},
                 {"  A//B  ", "application/x-qrlumeno-a-b"},
                 {"", "application/x-qrlumeno-format"},
                 {"\xc3\xa9t\xc3\xa9", "application/x-qrlumeno-t"}};
    for (const auto& c : cases)
        EXPECT_EQ(TClipboard::MimeTypeOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.mime)) << c.name;
    // Different names must not collide.
    EXPECT_NE(TClipboard::MimeTypeOf(QStringLiteral("A")), TClipboard::MimeTypeOf(QStringLiteral("B")));
}

}  // namespace
}  // namespace lum
