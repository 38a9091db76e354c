/*
 * Checks that a binary form wrapped by WriteComponentResource gets the expected header, and that
 * SkipResourceHeader reports the data size, leaves the stream where ReadBinaryForm can read the
 * form back, and throws EReadError on streams that are not complete resources.
 */
#include "test_printers.h"
#include "framework/core/exceptions.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/resource_form.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

TEST(ResourceForm, HeaderLayoutAndSkippingLandsOnTheSignature)
{
    TStreamObject o;
    o.className = "TfrmSales";
    o.name = "frmSales";
    TMemoryStream form;
    WriteBinaryForm(form, o);

    TMemoryStream res;
    WriteComponentResource(res, QStringLiteral("TfrmSales"), form.Bytes());
    // The name is stored uppercased and null-terminated; the four trailing zero bytes are the size
    // field, patched below.
    const QByteArray header = QByteArray::fromHex("ff0a00") + "TFRMSALES" + QByteArray::fromHex("00" "3010") +
                              QByteArray::fromHex("00000000");
    QByteArray expected = header;
    const uint32_t size = static_cast<uint32_t>(form.Size());
    // The size goes into the field little-endian; only the low two bytes are set, which holds
    // while the form is under 65536 bytes.
    expected[expected.size() - 4] = static_cast<char>(size & 0xFF);
    expected[expected.size() - 3] = static_cast<char>(size >> 8);
    EXPECT_EQ(res.Bytes().left(header.size()).toHex(), expected.toHex());
    // The data starts at the length of the resource name + 10.
    EXPECT_EQ(res.Bytes().mid(QStringLiteral("TfrmSales").size() + 10, 4), "TPF0");

    res.SetPosition(0);
    EXPECT_TRUE(AtResourceHeader(res));
    QString name;
    // The returned count is the form's byte length, and the stream is left at the form signature.
    EXPECT_EQ(SkipResourceHeader(res, &name), form.Size());
    EXPECT_EQ(name, "TFRMSALES");
    EXPECT_EQ(ReadBinaryForm(res), o);
}

TEST(ResourceForm, NotAResourceOrCutShortFails)
{
    const QByteArray good = QByteArray::fromHex("ff0a00" "4100" "3010" "04000000") + "TPF0";
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"plain stream", QByteArray("TPF0")},
        {"wrong resource type", QByteArray::fromHex("ff0b00" "4100" "3010" "04000000") + "TPF0"},
        {"name never ends", QByteArray::fromHex("ff0a00" "414141")},
        {"size past the end", QByteArray::fromHex("ff0a00" "4100" "3010" "05000000") + "TPF0"},
        {"cut in the size", good.left(9)},
    };
    // Each malformed case must throw rather than return a size; "size past the end" differs from
    // good only by claiming five data bytes where four follow.
    for (const Case& c : cases) {
        TMemoryStream s(c.bytes);
        EXPECT_THROW(SkipResourceHeader(s), EReadError) << c.what;
    }
    TMemoryStream s(good);
    EXPECT_EQ(SkipResourceHeader(s), 4);
}

}  // namespace
}  // namespace lum
