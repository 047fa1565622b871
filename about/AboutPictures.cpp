// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AboutPictures.h"

#include "platform/Colours.h"
#include "platform/Fonts.h"
#include "texts/desktop/DesktopText.h"
#include "texts/engine/EngineText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace lumtaris {
namespace {

// The program's name, which no language translates.
const QString kTitle = QStringLiteral("Lumtaris");

// The size a page of the main window has, for the drawn miniatures.
constexpr QSize kPageSize{787, 513};

// Background of the three miniatures. Each page function fills the whole page with it first,
// because a new QImage starts with undefined pixels.
const QColor kFace{212, 208, 200};

// Sizes are in pixels, not points, so the text keeps its place in these fixed layouts whatever the
// screen's resolution. Fractions are rounded: 12.5 becomes 13. The style hint guides the
// substitute when the face is not installed.
QFont sansFont(qreal pixels, bool bold) {
    QFont font(QString::fromLatin1(kSansFace));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(std::lround(pixels)));
    font.setBold(bold);
    return font;
}

QFont fixedFont(int pixels) {
    QFont font(QString::fromLatin1(kMonoFace));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// The largest bold font of at most `pixels` in which `text` fits `width`.
QFont fittedFont(const QString& text, qreal pixels, qreal width) {
    // Shrinks a pixel at a time and measures again. The loop ends once `pixels` is 8 or less, so a
    // very long text can still come back wider than `width`; callers get no sign of that.
    QFont font = sansFont(pixels, true);
    while (pixels > 8 && QFontMetricsF(font).horizontalAdvance(text) > width) {
        pixels -= 1;
        font = sansFont(pixels, true);
    }
    return font;
}

// The digits take their size from the box: 49 pixels high gives a 41 pixel font. A box must be
// more than 8 pixels high, or the font size would not be positive.
void readout(QPainter& p, const QRect& box, const QString& text, const QColor& colour) {
    p.fillRect(box, Qt::black);
    p.setPen(colour);
    p.setFont(fixedFont(box.height() - 8));
    p.drawText(box, Qt::AlignCenter, text);
}

void caption(QPainter& p, int x, int y, const QString& text) {
    p.setPen(Qt::black);
    p.setFont(sansFont(13, true));
    // drawText takes the baseline here, not the top edge; adding 12 lets callers give `y` as
    // roughly the top of the 13 pixel text.
    p.drawText(x, y + 12, text);
}

void inputBox(QPainter& p, int x, int y, const QString& text) {
    const QRect box(x, y, 69, 24);
    p.fillRect(box, Qt::white);
    p.setPen(colours::clGray);
    p.setBrush(Qt::NoBrush);
    // A one pixel outline reaches one pixel beyond the width and height of its rectangle, so the
    // rectangle is reduced by one to keep the border inside the white box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.setFont(sansFont(13, true));
    p.drawText(box.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// A volume of the miniature with two decimals in the program's language.
QString volumeText(int whole, int hundredths = 0) {
    // The hundredths are padded to two digits and must lie between 0 and 99: 785 and 40 give
    // 785,40 where the separator is a comma, and 1000 alone gives 1000,00.
    return QString::number(whole) + QString::fromUtf8(DecimalSeparator()) +
           QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

// Positions are pixels of the 787 x 513 page. The numbers are fixed samples; just the captions,
// the phase text and the decimal separator follow the program's language.
void drawInputPage(QPainter& p) {
    p.fillRect(QRect(QPoint(), kPageSize), kFace);
    caption(p, 17, 16, DesktopText("data.v1"));
    inputBox(p, 184, 12, QStringLiteral("1000"));
    caption(p, 16, 56, DesktopText("data.rs1"));
    inputBox(p, 184, 51, QStringLiteral("50"));
    caption(p, 492, 16, DesktopText("data.v2"));
    inputBox(p, 660, 12, QStringLiteral("0"));
    caption(p, 492, 56, DesktopText("data.rs2"));
    inputBox(p, 660, 52, QStringLiteral("45"));
    p.setPen(colours::clGray);
    p.drawLine(12, 92, 765, 92);
    readout(p, QRect(348, 36, 85, 49), QStringLiteral("16"), colours::clYellow);
    readout(p, QRect(200, 124, 385, 49), DesktopText("about.miniature-phase"), colours::clFuchsia);
    readout(p, QRect(348, 200, 85, 49), QStringLiteral("1"), colours::clFuchsia);
    caption(p, 116, 279, DesktopText("data.tub1"));
    caption(p, 609, 279, DesktopText("data.tub2"));
    readout(p, QRect(52, 300, 189, 49), volumeText(1000), colours::clLime);
    readout(p, QRect(552, 300, 189, 49), volumeText(0), colours::clRed);
    caption(p, 100, 376, DesktopText("data.pipette1"));
    caption(p, 593, 376, DesktopText("data.pipette2"));
    readout(p, QRect(52, 396, 189, 49), volumeText(785, 40), colours::clLime);
    readout(p, QRect(548, 396, 189, 49), volumeText(0), colours::clRed);
}

// Liquid first, then the walls over its edges; the top stays open. `level` counts pixels up from
// the bottom and should not exceed the height of `walls`, as nothing clips it. With walls at y
// 250, 200 high, the bottom is 449, so a level of 170 starts at 279.
void tub(QPainter& p, const QRect& walls, int level, const QColor& liquid) {
    p.fillRect(QRect(walls.left(), walls.bottom() - level, walls.width(), level), liquid);
    p.setPen(QPen(Qt::black, 4));
    p.drawLine(walls.topLeft(), walls.bottomLeft());
    p.drawLine(walls.bottomLeft(), walls.bottomRight());
    p.drawLine(walls.bottomRight(), walls.topRight());
}

void pipette(QPainter& p, const QRect& tube, int filled, const QColor& liquid) {
    p.fillRect(QRect(tube.left(), tube.bottom() - filled, tube.width(), filled), liquid);
    p.setPen(QPen(Qt::black, 3));
    // Without this the outline would be filled with whatever brush the caller left, hiding the
    // liquid just painted; drawTubLogo comes here with a pale blue brush set.
    p.setBrush(Qt::NoBrush);
    p.drawRect(tube);
}

void drawScenePage(QPainter& p) {
    p.fillRect(QRect(QPoint(), kPageSize), kFace);
    // The white scene leaves 7 columns at the right and 34 rows at the bottom in the window
    // colour.
    p.fillRect(QRect(0, 0, 780, 479), Qt::white);
    tub(p, QRect(60, 250, 260, 200), 170, colours::clLime);
    tub(p, QRect(460, 250, 260, 200), 40, colours::clRed);
    // Drawn after the tubs so that the tubes stand in front of the liquid. The first ends at y
    // 389, well below the surface at 279; the second ends at 429, just below its surface at 409.
    pipette(p, QRect(150, 90, 80, 300), 200, colours::clLime);
    pipette(p, QRect(553, 130, 74, 300), 40, colours::clRed);
    p.setPen(colours::clFuchsia);
    p.setFont(sansFont(30, true));
    p.drawText(QRect(0, 10, 780, 50), Qt::AlignCenter, DesktopText("about.miniature-phase"));
}

void drawDiagramPage(QPainter& p) {
    p.fillRect(QRect(QPoint(), kPageSize), kFace);
    const QRect plot(0, 0, 605, 479);
    p.fillRect(plot, Qt::black);
    p.setPen(colours::clGray);
    // Ten vertical lines, from 60 to 546, and below them nine horizontal ones. The height from y
    // 440 up to y 40 stands for shares from 0 to 1.
    for (int x = 60; x < 600; x += 54)
        p.drawLine(x, 40, x, 440);
    for (int y = 40; y <= 440; y += 50)
        p.drawLine(60, y, 590, y);
    // Switched on after the grid so that its straight lines stay sharp while the sloping curves
    // are smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath v1, v2;
    for (int step = 0; step <= 16; ++step) {
        const double x = 60 + step * 33.0;
        // Near the defaults' run: tub 1 swings about its share of 447,51 ml
        // by a shrinking, alternating amount.
        const double share = 0.4475 + 0.5525 * std::pow(-0.4216, step);
        // y grows downwards, so a share is subtracted from the base line at 440. Step 0 has share
        // 1 and gives y 40 and 440; step 1 has about 0.215 and gives about 354 and 126. The two
        // shares add up to 1, so the curves mirror each other about y 240.
        const QPointF p1(x, 440 - 400 * share), p2(x, 440 - 400 * (1 - share));
        // The first point has to open each path; a lineTo on an empty path would draw a line from
        // the origin.
        if (step == 0) {
            v1.moveTo(p1);
            v2.moveTo(p2);
        } else {
            v1.lineTo(p1);
            v2.lineTo(p2);
        }
    }
    p.setPen(QPen(colours::clLime, 3));
    // The paths are open curves and rely on the painter's default of no brush; with a brush set,
    // drawPath would fill the area under them.
    p.drawPath(v1);
    p.setPen(QPen(colours::clRed, 3));
    p.drawPath(v2);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(fixedFont(11));
    // The table's figures are a plain ramp, not read from the curves. Row 0 shows 1000 and 0, row
    // 16 shows 488 and 512, and from row 17 on the pair stays at 448 and 552. Each pair must add
    // up to 1000.
    for (int row = 0; row < 24; ++row) {
        const int y = 4 + row * 19;
        p.fillRect(QRect(612, y, 40, 17), Qt::black);
        p.fillRect(QRect(655, y, 60, 17), Qt::black);
        p.fillRect(QRect(718, y, 60, 17), Qt::black);
        p.setPen(Qt::white);
        p.drawText(QRect(612, y, 38, 17), Qt::AlignRight | Qt::AlignVCenter, QString::number(row));
        p.setPen(colours::clLime);
        p.drawText(QRect(655, y, 58, 17), Qt::AlignRight | Qt::AlignVCenter,
                   volumeText(row < 17 ? 1000 - row * 32 : 448));
        p.setPen(colours::clRed);
        p.drawText(QRect(718, y, 58, 17), Qt::AlignRight | Qt::AlignVCenter,
                   volumeText(row < 17 ? row * 32 : 552));
    }
}

// Green letters with a depth: the face lit from above-left, the extrusion
// falling away to the lower right in darkening green.
void drawTitle3D(QPainter& p, const QRectF& area) {
    // The 14 pixels held back leave room beside the face for the extrusion, which reaches 10
    // pixels further right.
    const QFont font = fittedFont(kTitle, 104, area.width() - 14);
    QPainterPath face;
    face.addText(0, 0, font, kTitle);
    const QRectF bounds = face.boundingRect();
    // addText places the baseline at the origin, so the outline is centred by its measured bounds.
    // The extra 5 pixels up and left are half the extrusion's depth, which centres face and
    // extrusion together.
    face.translate(area.center().x() - bounds.center().x() - 5,
                   area.center().y() - bounds.center().y() - 5);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 40, 110));
    // The shadow is offset further than the 10 pixel extrusion, so part of it still shows once the
    // letters are painted over it.
    p.drawPath(face.translated(16, 18));
    constexpr int kDepth = 10;
    // Painted from the deepest layer forward, each copy covering most of the one before. Green
    // rises from 60 at depth 10 to 141 at depth 1, so the sides darken away from the face.
    for (int d = kDepth; d >= 1; --d) {
        const int g = 60 + (kDepth - d) * 9;
        p.setBrush(QColor(0, g, 20));
        p.drawPath(face.translated(d, d));
    }
    // Measured again after the move, because the gradient uses the painter's coordinates; the
    // earlier bounds would put the colours in the wrong place.
    const QRectF faceBounds = face.boundingRect();
    QLinearGradient light(faceBounds.topLeft(), faceBounds.bottomLeft());
    light.setColorAt(0, QColor(190, 255, 150));
    light.setColorAt(0.45, QColor(40, 235, 40));
    light.setColorAt(1, QColor(0, 160, 0));
    p.setBrush(light);
    p.setPen(QPen(QColor(0, 80, 0), 1.5));
    p.drawPath(face);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void drawThumbnail(QPainter& p, const QImage& page, const QRect& frame) {
    // The white border reaches 3 pixels beyond the frame and the shadow 6, so a 3 pixel strip of
    // shadow remains at the right and bottom.
    p.fillRect(frame.translated(6, 6), QColor(0, 0, 30, 120));
    p.fillRect(frame.adjusted(-3, -3, 3, 3), Qt::white);
    // The page is stretched to the frame without keeping its proportions. A 787 x 513 page hardly
    // changes shape in 210 x 137, but a picture of another shape is distorted.
    p.drawImage(frame, page.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.setPen(QColor(0, 0, 90));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(-3, -3, 2, 2));
}

void drawTubLogo(QPainter& p, const QRect& box) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.setBrush(QColor(235, 240, 255));
    p.drawEllipse(box);
    const int w = box.width(), h = box.height();
    // Every part is a percentage of the box. Multiplying before dividing matters in whole numbers:
    // 86 * 18 / 100 is 15, while 18 / 100 alone would be 0.
    const QRect left(box.left() + w * 18 / 100, box.top() + h * 52 / 100, w * 28 / 100,
                     h * 28 / 100);
    const QRect right(box.left() + w * 54 / 100, box.top() + h * 52 / 100, w * 28 / 100,
                      h * 28 / 100);
    p.setRenderHint(QPainter::Antialiasing, false);
    tub(p, left, left.height() * 2 / 3, colours::clLime);
    tub(p, right, left.height() / 3, colours::clRed);
    // The tube is 7 pixels wide, so starting 3 left of the centre centres it. It ends at about 72
    // percent of the box height, inside the tub that spans 52 to 80.
    pipette(p, QRect(left.center().x() - 3, box.top() + h * 22 / 100, 7, h * 50 / 100),
            h * 12 / 100, colours::clLime);
    pipette(p, QRect(right.center().x() - 3, box.top() + h * 22 / 100, 7, h * 50 / 100),
            h * 6 / 100, colours::clRed);
}

// The letters of the information window's figure as a monogram.
void drawMonogramLogo(QPainter& p, const QRect& box) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 8, 8);
    static const QPolygonF letters[] = {
        QPolygonF({{-5, 3}, {-4, 3}, {-4, -2}, {-2, -2}, {-2, -3}, {-5, -3}}),
        QPolygonF({{-1, 3}, {0, 3}, {0, -2}, {1, -2}, {1, 3}, {2, 3}, {2, -3}, {-1, -3}}),
        QPolygonF({{3, 3}, {6, 3}, {6, 2}, {5, 2}, {5, -3}, {4, -3}, {4, 2}, {3, 2}})};
    // The letters cover 11 x 6 units; dividing by 14 and 9 leaves a margin of 1.5 units on each
    // side. A 120 x 72 box gives the smaller of 8.57 and 8, so 8 pixels per unit.
    const qreal unit = std::min(box.width() / 14.0, box.height() / 9.0);
    // The letters run from -5 to 6 across, so their middle is at 0.5; moving the origin left by
    // half a unit centres them.
    const QPointF centre(box.center().x() - 0.5 * unit, box.center().y() + 0.5);
    // Clears the white brush of the panel; otherwise the green polygons would be filled and cover
    // the red ones behind them.
    p.setBrush(Qt::NoBrush);
    // The first pass draws the red copy, shifted right and down, and the second the green one over
    // it.
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(pass == 0 ? colours::clRed : colours::clLime, unit * 0.45, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        const QPointF shift = pass == 0 ? QPointF(unit * 0.35, unit * 0.25) : QPointF();
        for (const QPolygonF& letter : letters) {
            QPolygonF screen;
            // The letters are defined with y upwards, hence the minus sign for the screen.
            for (const QPointF& v : letter)
                screen << centre + shift + QPointF(v.x() * unit, -v.y() * unit);
            p.drawPolygon(screen);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

// Any number other than 1 or 2 yields the diagram page, so there is no failing case.
QImage MakePageMiniature(int page) {
    QImage image(kPageSize, QImage::Format_RGB32);
    QPainter p(&image);
    switch (page) {
    case 1:
        drawInputPage(p);
        break;
    case 2:
        drawScenePage(p);
        break;
    default:
        drawDiagramPage(p);
        break;
    }
    return image;
}

QImage MakeSplashPicture(const std::vector<QImage>& pages) {
    QImage image(kSplashPictureSize, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 491, 491);
    sky.setColorAt(0, QColor(0, 10, 90));
    sky.setColorAt(0.55, QColor(0, 40, 200));
    sky.setColorAt(1, QColor(40, 110, 255));
    p.fillRect(image.rect(), sky);
    // Both stops share one colour and differ in opacity alone, so the glow fades into the sky
    // without a visible edge.
    QRadialGradient glow(QPointF(150, 70), 260);
    glow.setColorAt(0, QColor(120, 170, 255, 90));
    glow.setColorAt(1, QColor(120, 170, 255, 0));
    p.fillRect(image.rect(), glow);

    drawTitle3D(p, QRectF(8, 10, 470, 120));

    // The window shows about 480 x 478 of the picture: the pages cascade
    // inside that and leave the last line for the subtitle.
    const QRect frames[] = {QRect(18, 140, 210, 137), QRect(134, 212, 210, 137),
                            QRect(250, 284, 210, 137)};
    for (int k = 0; k < 3; ++k) {
        // The size is tested before the element is read, so a short or empty list is fine.
        // Pictures after the third are ignored.
        const bool given = k < int(pages.size()) && !pages[k].isNull();
        drawThumbnail(p, given ? pages[k] : MakePageMiniature(k + 1), frames[k]);
    }

    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect subtitleBox(6, 436, 468, 34);
    const QString subtitle = DesktopText("about.subtitle");
    p.setFont(fittedFont(subtitle, 22, subtitleBox.width()));
    p.setPen(QColor(0, 0, 50));
    // A dark copy two pixels lower and to the right goes first, to set the white text off from the
    // gradient.
    p.drawText(subtitleBox.translated(2, 2), Qt::AlignCenter, subtitle);
    p.setPen(Qt::white);
    p.drawText(subtitleBox, Qt::AlignCenter, subtitle);
    return image;
}

QImage MakeInfoPicture() {
    QImage image(kInfoPictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Image1 is 395 wide: the picture's last five columns are never shown.
    const QRect usable(0, 0, 395, 328);
    const QFont titleFont = fittedFont(kTitle, 66, 360);
    p.setFont(titleFont);
    p.setPen(QColor(0, 120, 0));
    // The green copy, 3 pixels right and down, must be drawn before the blue title that partly
    // covers it.
    p.drawText(QRect(3, 9, usable.width(), 74), Qt::AlignCenter, kTitle);
    p.setPen(QColor(0, 0, 200));
    p.drawText(QRect(0, 6, usable.width(), 74), Qt::AlignCenter, kTitle);
    p.fillRect(QRect(70, 82, 255, 3), QColor(0, 200, 0));
    p.fillRect(QRect(70, 85, 255, 3), QColor(220, 0, 0));

    p.setPen(Qt::black);
    const QString subtitle = DesktopText("about.subtitle");
    p.setFont(fittedFont(subtitle, 15, 370));
    // The box ends exactly where the band for the version label begins: 88 + 18 = 106.
    p.drawText(QRect(0, 88, usable.width(), 18), Qt::AlignCenter, subtitle);

    // Rows 106 to 134 stay white for the version label.
    const QString credits[][2] = {
        {DesktopText("about.credits.rights-label"), DesktopText("about.credits.rights")},
        {DesktopText("about.credits.idea-label"), DesktopText("about.credits.idea")},
        {DesktopText("about.credits.programming-label"), DesktopText("about.credits.programming")},
        {QString(), DesktopText("about.credits.made-with")}};
    int y = 142;
    // The four lines start at 142, 162, 182 and 202 and end at 220, above the logos at 232. A
    // further line would run into the first logo. The last line has an empty label, so just its
    // text appears.
    for (const auto& line : credits) {
        p.setPen(QColor(0, 0, 120));
        p.setFont(sansFont(12, true));
        p.drawText(QRect(20, y, 120, 18), Qt::AlignRight | Qt::AlignVCenter, line[0]);
        p.setPen(Qt::black);
        p.setFont(sansFont(12, false));
        p.drawText(QRect(148, y, 240, 18), Qt::AlignLeft | Qt::AlignVCenter, line[1]);
        y += 20;
    }

    drawTubLogo(p, QRect(40, 232, 86, 86));
    drawMonogramLogo(p, QRect(250, 240, 120, 72));
    p.setPen(QColor(0, 0, 120));
    p.setFont(sansFont(10, false));
    // The text wraps within the gap between the logos, which ends at x 126 on the left and begins
    // at 250 on the right.
    p.drawText(QRect(136, 260, 108, 40), Qt::AlignCenter | Qt::TextWordWrap,
               DesktopText("about.teaching-software"));
    return image;
}

} // namespace lumtaris
