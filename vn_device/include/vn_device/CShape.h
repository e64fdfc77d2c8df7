// Recorded shapes: the polylines, circles and arcs a symbol, glyph, line-style pattern or marker is
// made of. Each shape keeps its points three times: as recorded (relative to its definition's origin),
// as transformed by the definition's current matrix, and as placed at the last replay point.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vn_device/CMatrix3.h"
#include "vn_device/CPoint.h"

class CDrawDevice;

// Abstract shape. Owned by its CSymbolDef; used under the device lock (a replay rewrites the
// transformed and placed points, so two replays of one shape must not run at once).
class CShape {
  public:
    virtual ~CShape() = default;

    // Adds d to every recorded point.
    virtual void Offset(const CPoint& d) = 0;
    // Transformed point i := TransformPoint (integer form) of recorded point i by m.
    virtual void Transform(const CMatrix3& m) = 0;
    // Placed point i := transformed point i + at; appends the placed points to `points`, then the
    // shape's point count to `counts`.
    virtual void Collect(std::vector<CPoint>& points, std::vector<int32_t>& counts, const CPoint& at) = 0;
    // Placed point i := transformed point i + at; replays them through the device's front-end, which
    // draws, hit-tests or records them by the device's mode.
    virtual void Draw(CDrawDevice& device, const CPoint& at) = 0;
    // A deep copy (definitions copy their shapes, they never share them).
    virtual std::unique_ptr<CShape> Clone() const = 0;

  protected:
    CShape() = default;
    CShape(const CShape&) = default;
    CShape& operator=(const CShape&) = default;
};

// n points in one allocation: recorded, transformed, placed. Built from (n, points), which fill the
// recorded and the transformed arrays; a shape of 0 points holds no arrays.
class CShape_Polyline : public CShape {
  public:
    CShape_Polyline(uint32_t count, const CPoint* points);

    void Offset(const CPoint& d) override;
    void Transform(const CMatrix3& m) override;
    void Collect(std::vector<CPoint>& points, std::vector<int32_t>& counts, const CPoint& at) override;
    // Replays through CDrawDevice::Polyline.
    void Draw(CDrawDevice& device, const CPoint& at) override;
    std::unique_ptr<CShape> Clone() const override;

    uint32_t Count() const { return m_count; }
    const CPoint* Recorded() const { return m_points.data(); }
    const CPoint* Transformed() const { return m_points.data() + m_count; }
    const CPoint* Placed() const { return m_points.data() + 2 * static_cast<size_t>(m_count); }

  protected:
    // Fills the placed points for a replay at `at` and returns them.
    const CPoint* Place(const CPoint& at);

  private:
    uint32_t m_count;
    std::vector<CPoint> m_points;  // recorded [0, n), transformed [n, 2n), placed [2n, 3n)
};

// Centre and a point on the circle; replays through CDrawDevice::Circle.
class CShape_Circle : public CShape_Polyline {
  public:
    explicit CShape_Circle(const CPoint* points) : CShape_Polyline(2, points) {}
    void Draw(CDrawDevice& device, const CPoint& at) override;
    std::unique_ptr<CShape> Clone() const override;
};

// First point, centre, last point; replays through CDrawDevice::Arc with no exact centre.
class CShape_Arc : public CShape_Polyline {
  public:
    explicit CShape_Arc(const CPoint* points) : CShape_Polyline(3, points) {}
    void Draw(CDrawDevice& device, const CPoint& at) override;
    std::unique_ptr<CShape> Clone() const override;
};

// As CShape_Arc, through CDrawDevice::ArcReverse (the other turning direction).
class CShape_ArcReverse : public CShape_Polyline {
  public:
    explicit CShape_ArcReverse(const CPoint* points) : CShape_Polyline(3, points) {}
    void Draw(CDrawDevice& device, const CPoint& at) override;
    std::unique_ptr<CShape> Clone() const override;
};
