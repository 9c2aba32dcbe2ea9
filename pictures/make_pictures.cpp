// Draws the twelve character cards (pictures/*.jpg): a coloured card with a
// bust silhouette, an emblem and the character's name. Run through
// make_pictures.sh; the output is committed, so the game never needs this.
//
//   make_pictures <output folder>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <numbers>

namespace {

// drawEmblem has one switch case per value. A value without a case would draw nothing.
enum class Emblem {
    Sword,
    Snowflake,
    Star,
    Shield,
    Eye,
    Bolt,
    Planet,
    Camera,
    Moon,
    Leaf,
    Flower,
    Flame
};

// file is the output name without ".jpg". top and bottom are the gradient colours at the upper and
// lower edges. longHair and horns add shapes in drawBust.
struct Card {
    const char* file;
    const char* name; // UTF-8
    QSize size;
    QRgb top, bottom; // background gradient
    Emblem emblem;
    bool longHair;
    bool horns;
};

// Eleven cards share this size; only the horned card is wider.
const QSize kWell(126, 114);
const Card kCards[] = {
    {"isyuto", "イシュト", kWell, 0x4f8fd8, 0x1d3f7a, Emblem::Sword, false, false},
    {"girudesu", "ギルディス", QSize(229, 121), 0xb3262b, 0x2a0709, Emblem::Flame, false, true},
    {"garahad", "ガラハド", kWell, 0x8fd3e8, 0x2a6b8a, Emblem::Snowflake, false, false},
    {"kurea", "クレア", kWell, 0xf08a8a, 0x9a2f45, Emblem::Star, true, false},
    {"zarumek", "ザルメク", kWell, 0xb8a36a, 0x5a4a22, Emblem::Shield, false, false},
    {"rudora", "ルドラ", kWell, 0xb48ad8, 0x4b2a78, Emblem::Eye, true, false},
    {"adon", "アドン", kWell, 0xf2b25c, 0x9a4a16, Emblem::Bolt, false, false},
    {"boinsan", "ボインさん", kWell, 0xe98ad0, 0x5b2a8a, Emblem::Planet, true, false},
    {"kisaku", "鬼作", kWell, 0x9aa0a8, 0x3a3f48, Emblem::Camera, false, false},
    {"ririsu", "リリス", kWell, 0x8a6ad0, 0x24164a, Emblem::Moon, true, false},
    {"kihatiroo", "キハチロー", kWell, 0x9ad67a, 0x2f6a2a, Emblem::Leaf, false, false},
    {"saki", "サキ", kWell, 0xf7b8c8, 0xb2587a, Emblem::Flower, true, false},
};

// Alternates the outer and inner radius over points*2 vertices spaced pi/points apart, starting
// straight up at -pi/2 because y grows downwards. For points 5, vertex 0 is outer at -90 degrees,
// vertex 1 is inner at -54 degrees, vertex 2 is outer at -18 degrees, and so on.
QPainterPath starPath(QPointF c, double outer, double inner, int points) {
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

// An emblem of about 2r across, centred on c.
void drawEmblem(QPainter& g, Emblem e, QPointF c, double r) {
    const QColor ink(255, 236, 170);
    // The save here and the restore at the end undo the pen, brush, translate and rotate changes
    // that some cases make, so the caller's painter state is unchanged.
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    switch (e) {
    case Emblem::Sword: {
        g.translate(c);
        // The sword's rects are given around the origin. The painter is first moved to c and then
        // turned 45 degrees.
        g.rotate(45);
        g.drawRect(QRectF(-r * 0.12, -r, r * 0.24, r * 1.45));       // blade
        g.drawRect(QRectF(-r * 0.5, r * 0.42, r * 1.0, r * 0.16));   // guard
        g.drawRect(QRectF(-r * 0.09, r * 0.58, r * 0.18, r * 0.36)); // grip
        g.drawEllipse(QPointF(0, r * 0.98), r * 0.14, r * 0.14);     // pommel
        break;
    }
    case Emblem::Snowflake: {
        g.setPen(QPen(ink, r * 0.16, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            // Three lines through c at 0, 60 and 120 degrees give six arms, each line reaching
            // from c-d to c+d.
            const double a = i * std::numbers::pi / 3;
            const QPointF d(r * std::cos(a), r * std::sin(a));
            g.drawLine(c - d, c + d);
        }
        g.setPen(Qt::NoPen);
        g.drawEllipse(c, r * 0.2, r * 0.2);
        break;
    }
    case Emblem::Star:
        // With r 11, the points reach 11 px from c and the notches 4.62 px.
        g.drawPath(starPath(c, r, r * 0.42, 5));
        break;
    case Emblem::Shield: {
        QPainterPath p;
        p.moveTo(c.x() - r * 0.8, c.y() - r * 0.8);
        p.lineTo(c.x() + r * 0.8, c.y() - r * 0.8);
        // Two quadratic curves bring both sides down to a point at c.y()+r, so the shield is 1.6r
        // wide and 1.8r tall.
        p.quadTo(c.x() + r * 0.8, c.y() + r * 0.5, c.x(), c.y() + r);
        p.quadTo(c.x() - r * 0.8, c.y() + r * 0.5, c.x() - r * 0.8, c.y() - r * 0.8);
        g.drawPath(p);
        break;
    }
    case Emblem::Eye: {
        QPainterPath p;
        p.moveTo(c.x() - r, c.y());
        p.quadTo(c.x(), c.y() - r * 0.9, c.x() + r, c.y());
        p.quadTo(c.x(), c.y() + r * 0.9, c.x() - r, c.y());
        g.drawPath(p);
        // The pupil is drawn over the filled eye shape with a darker brush.
        g.setBrush(QColor(120, 40, 150));
        g.drawEllipse(c, r * 0.32, r * 0.32);
        break;
    }
    case Emblem::Bolt: {
        QPainterPath p;
        p.moveTo(c.x() + r * 0.25, c.y() - r);
        p.lineTo(c.x() - r * 0.55, c.y() + r * 0.12);
        p.lineTo(c.x() - r * 0.02, c.y() + r * 0.12);
        p.lineTo(c.x() - r * 0.3, c.y() + r);
        p.lineTo(c.x() + r * 0.55, c.y() - r * 0.18);
        p.lineTo(c.x() + r * 0.02, c.y() - r * 0.18);
        p.closeSubpath();
        g.drawPath(p);
        break;
    }
    case Emblem::Planet: {
        // The body is filled. The ring is only stroked after the brush is cleared, and it is
        // tilted -20 degrees around c.
        g.drawEllipse(c, r * 0.55, r * 0.55);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(ink, r * 0.14));
        g.translate(c);
        g.rotate(-20);
        g.drawEllipse(QPointF(0, 0), r, r * 0.3);
        break;
    }
    case Emblem::Camera: {
        // The body is 2r by 1.3r. A dark disc and then a pale one are painted over it, each
        // covering part of the last.
        g.drawRoundedRect(QRectF(c.x() - r, c.y() - r * 0.55, r * 2, r * 1.3), r * 0.2, r * 0.2);
        g.drawRect(QRectF(c.x() - r * 0.35, c.y() - r * 0.8, r * 0.7, r * 0.3));
        g.setBrush(QColor(60, 64, 72));
        g.drawEllipse(QPointF(c.x(), c.y() + r * 0.1), r * 0.45, r * 0.45);
        g.setBrush(ink);
        g.drawEllipse(QPointF(c.x(), c.y() + r * 0.1), r * 0.2, r * 0.2);
        break;
    }
    case Emblem::Moon: {
        QPainterPath full;
        full.addEllipse(c, r, r);
        QPainterPath bite;
        // Taking away a circle of 0.85r, offset up and to the right, leaves a crescent on the
        // lower left.
        bite.addEllipse(QPointF(c.x() + r * 0.45, c.y() - r * 0.25), r * 0.85, r * 0.85);
        g.drawPath(full.subtracted(bite));
        break;
    }
    case Emblem::Leaf: {
        QPainterPath p;
        p.moveTo(c.x() - r * 0.8, c.y() + r * 0.8);
        p.quadTo(c.x() - r * 0.9, c.y() - r * 0.9, c.x() + r * 0.85, c.y() - r * 0.85);
        p.quadTo(c.x() + r * 0.9, c.y() + r * 0.9, c.x() - r * 0.8, c.y() + r * 0.8);
        g.drawPath(p);
        g.setPen(QPen(QColor(47, 106, 42), r * 0.1));
        // The vein is stroked after the fill, along nearly the same diagonal that the leaf spans
        // corner to corner.
        g.drawLine(QPointF(c.x() - r * 0.7, c.y() + r * 0.7),
                   QPointF(c.x() + r * 0.6, c.y() - r * 0.6));
        break;
    }
    case Emblem::Flower: {
        for (int i = 0; i < 5; ++i) {
            // Five discs of radius 0.42r sit 72 degrees apart, the first straight up, each 0.52r
            // out. Neighbours are 0.61r apart, so they overlap.
            const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
            g.drawEllipse(QPointF(c.x() + r * 0.52 * std::cos(a), c.y() + r * 0.52 * std::sin(a)),
                          r * 0.42, r * 0.42);
        }
        g.setBrush(QColor(214, 96, 130));
        g.drawEllipse(c, r * 0.26, r * 0.26);
        break;
    }
    case Emblem::Flame: {
        QPainterPath p;
        p.moveTo(c.x(), c.y() - r);
        p.cubicTo(c.x() + r * 0.2, c.y() - r * 0.4, c.x() + r * 0.85, c.y() - r * 0.1,
                  c.x() + r * 0.6, c.y() + r * 0.55);
        p.quadTo(c.x() + r * 0.35, c.y() + r, c.x(), c.y() + r);
        p.quadTo(c.x() - r * 0.35, c.y() + r, c.x() - r * 0.6, c.y() + r * 0.55);
        p.cubicTo(c.x() - r * 0.8, c.y() + r * 0.05, c.x() - r * 0.3, c.y() - r * 0.3, c.x(),
                  c.y() - r);
        g.drawPath(p);
        g.setBrush(QColor(230, 90, 40));
        g.drawEllipse(QPointF(c.x(), c.y() + r * 0.5), r * 0.3, r * 0.4);
        break;
    }
    }
    g.restore();
}

// A head-and-shoulders figure standing on the card's lower edge.
void drawBust(QPainter& g, const Card& card, QPointF centre, double scale) {
    // Derived from the card's bottom colour so the figure matches its background. darker(170)
    // divides the brightness by 1.7.
    const QColor body = QColor(card.bottom).darker(170);
    // Every length scales with scale. At scale 1 the head radius is 15 and the head sits 12 px
    // above centre.
    const double headR = 15 * scale;
    const QPointF head(centre.x(), centre.y() - 12 * scale);

    g.save();
    g.setPen(Qt::NoPen);
    // Hair and horns are painted before the head and neck, which then cover their inner parts.
    if (card.longHair) {
        g.setBrush(body.darker(130));
        QPainterPath hair;
        hair.addRoundedRect(
            QRectF(head.x() - headR * 1.25, head.y() - headR * 1.1, headR * 2.5, headR * 3.1),
            headR, headR);
        g.drawPath(hair);
    }
    if (card.horns) {
        g.setBrush(QColor(235, 220, 180));
        for (int side : {-1, 1}) {
            QPainterPath horn;
            horn.moveTo(head.x() + side * headR * 0.45, head.y() - headR * 0.7);
            horn.quadTo(head.x() + side * headR * 1.6, head.y() - headR * 1.0,
                        head.x() + side * headR * 1.5, head.y() - headR * 1.85);
            horn.quadTo(head.x() + side * headR * 1.1, head.y() - headR * 1.0,
                        head.x() + side * headR * 0.85, head.y() - headR * 0.35);
            horn.closeSubpath();
            g.drawPath(horn);
        }
    }
    g.setBrush(body);
    QPainterPath shoulders;
    const double w = 40 * scale, baseY = centre.y() + 45 * scale;
    shoulders.moveTo(centre.x() - w, baseY);
    shoulders.cubicTo(centre.x() - w, centre.y() + 10 * scale, centre.x() - w * 0.45,
                      centre.y() + 6 * scale, centre.x(), centre.y() + 6 * scale);
    shoulders.cubicTo(centre.x() + w * 0.45, centre.y() + 6 * scale, centre.x() + w,
                      centre.y() + 10 * scale, centre.x() + w, baseY);
    shoulders.closeSubpath();
    g.drawPath(shoulders);
    g.drawRect(QRectF(centre.x() - headR * 0.4, head.y() + headR * 0.6, headR * 0.8, headR * 0.9));
    g.drawEllipse(head, headR, headR * 1.08);
    if (card.horns) {
        g.setBrush(QColor(255, 200, 60));
        for (int side : {-1, 1})
            g.drawEllipse(QPointF(head.x() + side * headR * 0.4, head.y() + headR * 0.05),
                          headR * 0.2, headR * 0.1);
    }
    g.restore();
}

QImage drawCard(const Card& card, const QString& fontFamily) {
    // Format_RGB32 has no alpha. Its initial pixels do not matter, because the background fill
    // paints every one.
    QImage image(card.size, QImage::Format_RGB32);
    const double w = card.size.width(), h = card.size.height();
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 0, h);
    background.setColorAt(0, QColor(card.top));
    background.setColorAt(1, QColor(card.bottom));
    g.fillRect(image.rect(), background);

    const double bandH = 26;
    // Centred over the area above the 26 px name band, shifted 2 px down.
    const QPointF figure(w / 2, (h - bandH) / 2 + 2);
    QRadialGradient glow(figure.x(), figure.y() - 12, h * 0.45);
    glow.setColorAt(0, QColor(255, 255, 255, 110));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    g.fillRect(image.rect(), glow);

    // The scale puts baseY 2 px inside the band, which hides the cut edge. For h 114, scale is
    // 88/90 ≈ 0.978 and figure y is 46, so baseY is 46 + 44 = 90, against a band top of 88.
    drawBust(g, card, figure, (h - bandH) / 90.0);
    // Radius 11, centred 17 px from the top and right edges, leaves 6 px of margin.
    drawEmblem(g, card.emblem, QPointF(w - 17, 17), 11);

    // Name band along the bottom edge.
    const QRectF band(0, h - bandH, w, bandH);
    // The band is only partly opaque, so the background still shows through it. A 1 px line in the
    // emblem colour marks its top.
    g.fillRect(band, QColor(0, 0, 0, 150));
    g.fillRect(QRectF(0, h - bandH, w, 1), QColor(255, 236, 170, 200));
    const QString name = QString::fromUtf8(card.name);
    QFont font(fontFamily);
    font.setBold(true);
    font.setPixelSize(17);
    // Shrinks the bold font one pixel at a time from 17 until the name fits in w - 12, which
    // leaves 6 px on each side. It never goes below 9 px, and a name still too wide at 9 px is
    // drawn anyway.
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(name) > w - 12)
        font.setPixelSize(font.pixelSize() - 1);
    g.setFont(font);
    g.setPen(Qt::white);
    g.drawText(band, Qt::AlignCenter, name);

    // Thin frame.
    g.setPen(QPen(QColor(255, 255, 255, 120), 2));
    g.setBrush(Qt::NoBrush);
    // The 2 px pen is centred on a rect inset by 1 px, so the frame covers exactly the outer 2 px
    // of the image.
    g.drawRect(QRectF(1, 1, w - 2, h - 2));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // A QGuiApplication must exist before fonts can be queried or text can be drawn.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: make_pictures <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        err << "no such folder: " << out.path() << "\n";
        return 2;
    }
    const QString family = QStringLiteral("Noto Sans CJK JP");
    // This is only a warning: the cards are still drawn, and Qt falls back to another family.
    if (!QFontDatabase::families().contains(family))
        err << "warning: font \"" << family << "\" not found; names may not render\n";

    for (const Card& card : kCards) {
        const QString path = out.filePath(QString::fromLatin1(card.file) + QStringLiteral(".jpg"));
        // JPEG quality is 90. The first failed write ends the run with 1, and cards written before
        // it are left in place.
        if (!drawCard(card, family).save(path, "JPEG", 90)) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
