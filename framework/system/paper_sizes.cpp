#include "framework/system/paper_sizes.h"

#include <cmath>

namespace lum {

namespace {

// Index = code. Sizes that several codes share (Letter Small is Letter, A4
// Small is A4, 11x17 is Tabloid) map back to the first of them.
constexpr QPageSize::PageSizeId kCodeIds[] = {
    QPageSize::Custom,             // 0: no code
    QPageSize::Letter,             // 1 Letter
    QPageSize::Letter,             // 2 Letter Small
    QPageSize::Tabloid,            // 3 Tabloid
    QPageSize::Ledger,             // 4 Ledger 17 x 11
    QPageSize::Legal,              // 5 Legal
    QPageSize::Statement,          // 6 Statement
    QPageSize::Executive,          // 7 Executive 7 1/2 x 10 in
    QPageSize::A3,                 // 8
    QPageSize::A4,                 // 9
    QPageSize::A4,                 // 10 A4 Small
    QPageSize::A5,                 // 11
    QPageSize::B4,                 // 12 B4 250 x 354 mm
    QPageSize::JisB5,              // 13 B5 182 x 257 mm
    QPageSize::FanFoldGermanLegal, // 14 Folio 8 1/2 x 13 in
    QPageSize::Quarto,             // 15
    QPageSize::Imperial10x14,      // 16 10 x 14 in
    QPageSize::Tabloid,            // 17 11 x 17 in
    QPageSize::Note,               // 18
    QPageSize::Envelope9,          // 19
    QPageSize::Envelope10,         // 20
    QPageSize::Envelope11,         // 21
    QPageSize::Envelope12,         // 22 the real #12 envelope, 4 3/4 x 11 in
    QPageSize::Envelope14,         // 23
    QPageSize::AnsiC,              // 24 C sheet
    QPageSize::AnsiD,              // 25 D sheet
    QPageSize::AnsiE,              // 26 E sheet
};

QSizeF PortraitMillimetres(const QPageSize& size)
{
    const QSizeF s = size.size(QPageSize::Millimeter);
    return s.width() <= s.height() ? s : s.transposed();
}

}  // namespace

QPageSize PageSizeOfPaperCode(int code)
{
    if (code < kPaperCodeFirst || code > kPaperCodeLast)
        return {};
    return QPageSize(kCodeIds[code]);
}

int PaperCodeOfPageSize(const QPageSize& size)
{
    if (!size.isValid())
        return kPaperCodeNone;
    if (size.id() != QPageSize::Custom)
        for (int code = kPaperCodeFirst; code <= kPaperCodeLast; ++code)
            if (kCodeIds[code] == size.id())
                return code;
    const QSizeF want = PortraitMillimetres(size);
    for (int code = kPaperCodeFirst; code <= kPaperCodeLast; ++code) {
        const QSizeF have = PortraitMillimetres(QPageSize(kCodeIds[code]));
        if (std::abs(have.width() - want.width()) <= 0.5 && std::abs(have.height() - want.height()) <= 0.5)
            return code;
    }
    return kPaperCodeUser;
}

std::vector<int> PaperCodesOf(const QList<QPageSize>& sizes)
{
    // A code is offered when the device has its page size, so the codes that
    // share a size (Letter Small, A4 Small, 11x17) come with it.
    bool present[kPaperCodeLast + 1] = {};
    bool user = false;
    for (const QPageSize& s : sizes) {
        const int code = PaperCodeOfPageSize(s);
        if (code == kPaperCodeUser) {
            user = true;
        } else if (code != kPaperCodeNone) {
            for (int other = kPaperCodeFirst; other <= kPaperCodeLast; ++other)
                if (kCodeIds[other] == kCodeIds[code])
                    present[other] = true;
        }
    }
    std::vector<int> codes;
    for (int code = kPaperCodeFirst; code <= kPaperCodeLast; ++code)
        if (present[code])
            codes.push_back(code);
    if (user)
        codes.push_back(kPaperCodeUser);
    return codes;
}

}  // namespace lum
