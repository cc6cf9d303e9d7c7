/*
 * Gives a painter a fixed 816×1056 page at 96 dpi whose engine throws away all drawing except
 * text. Each drawn text is stored with its point mapped through the painter's last transform, so
 * acha and textos can read the page back.
 */
#pragma once
// A paint device that keeps the texts a painter draws on it, and where: a report page painted on
// it can be read back as the printer and the PDF get it.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTextItem>

#include <vector>

namespace pdv::teste {

struct TextoPintado {
    QString texto;
    QPointF posicao; // the baseline's start, in the painter's coordinates
};

class PinturaGravada : public QPaintDevice {
public:
    // Returns a copy, which stays valid after further painting.
    std::vector<TextoPintado> textos() const { return motor_.textos; }
    // Finds the first text equal to the argument, or returns null. The pointer can dangle once
    // more text is drawn and the vector grows.
    const TextoPintado* acha(const QString& texto) const
    {
        for (const TextoPintado& t : motor_.textos)
            if (t.texto == texto) return &t;
        return nullptr;
    }

    QPaintEngine* paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            // 8.5 in × 96 = 816, and 11 in × 96 = 1056 below.
            return 816; // Letter at 96 dpi
        case PdmHeight:
            return 1056;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    class Motor : public QPaintEngine {
    public:
        // Declaring every feature keeps the painter from emulating any of them and hands the calls
        // straight to this engine.
        Motor() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Only the transform is tracked, because it is all drawTextItem needs to place text.
        void updateState(const QPaintEngineState& estado) override
        {
            if (estado.state() & DirtyTransform) transformacao_ = estado.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            textos.push_back({item.text(), transformacao_.map(p)});
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<TextoPintado> textos;

    private:
        QTransform transformacao_;
    };
    // Mutable because paintEngine is const yet must return a usable engine.
    mutable Motor motor_;
};

} // namespace pdv::teste
