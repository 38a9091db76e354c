// A rich-text document that uses every part of the model, for the tests
// that convert documents to other forms and back.
#pragma once

#include "framework/richedit/rich_document.h"

#include <QBuffer>
#include <QImage>

#include <memory>

namespace lum::test {

inline QByteArray SmallPng()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// Every format, character kind and picture the model holds, and an empty
// paragraph in the middle and at the end.
inline TRichDocument EveryPartOfTheModel()
{
    TRichDocument d;
    TRichCharFormat plain;
    TRichCharFormat styled;
    styled.face = QStringLiteral("Times New Roman");
    styled.halfPoints = 31;
    styled.bold = styled.italic = styled.underline = styled.strike = true;
    styled.color = TColor(0x123456);
    styled.highlight = TColor(0xABCDEF);
    TRichCharFormat greek = plain;
    greek.face = QStringLiteral("Greek Face; with {braces}");
    greek.charset = 161;

    TRichParagraph first;
    first.format.align = TRichAlign::Justify;
    first.format.leftIndent = 100;
    first.format.rightIndent = 200;
    first.format.firstIndent = -50;
    first.format.spaceBefore = 60;
    first.format.spaceAfter = 70;
    first.format.lineSpacing = 360;
    first.format.lineMultiple = true;
    first.format.tabs = {720, 1500};
    first.runs.push_back({QStringLiteral("a\\b{c}\td\ve\u00A0f\u00ADg\u2011h äöü € "), plain, nullptr});
    first.runs.push_back({QStringLiteral("styled Ω"), styled, nullptr});
    first.runs.push_back({QStringLiteral("αβγ 😀 ä"), greek, nullptr});
    d.Paragraphs().push_back(first);

    TRichParagraph empty;
    empty.format.align = TRichAlign::Center;
    d.Paragraphs().push_back(empty);

    TRichParagraph picture;
    picture.format.pageBreakBefore = true;
    picture.format.lineSpacing = -240;
    auto pic = std::make_shared<TRichPicture>();
    pic->data = SmallPng();
    pic->widthGoal = 300;
    pic->heightGoal = 200;
    pic->scaleX = 150;
    picture.runs.push_back({QString(kRichPictureChar), styled, pic});
    picture.runs.push_back({QStringLiteral("after"), plain, nullptr});
    d.Paragraphs().push_back(picture);

    // Two bulleted paragraphs in a row, the second indented.
    TRichParagraph bulleted;
    bulleted.format.bullet = true;
    bulleted.runs.push_back({QStringLiteral("bulleted"), plain, nullptr});
    d.Paragraphs().push_back(bulleted);
    bulleted.format.leftIndent = 720;
    d.Paragraphs().push_back(bulleted);

    TRichParagraph last;
    d.Paragraphs().push_back(last);
    return d;
}

}  // namespace lum::test
