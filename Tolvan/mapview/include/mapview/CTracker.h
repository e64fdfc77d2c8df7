// CTracker: the digitising tool. It turns world points from mouse presses and moves, and typed
// characters, into the shape of its mode, and reports every rubber band, removal, prompt and finished
// shape through its callbacks. It draws nothing and knows no window; the map view layer derives the
// tool that sends its reports to the views.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapview/TrackerTypes.h"
#include "shell/CTrackerTool.h"

class CTracker : public CTrackerTool {
  public:
    static constexpr int kMouseMove = 0;
    static constexpr int kMousePress = 1;
    static constexpr size_t kTextCapacity = 150;  // 149 characters and the terminator

    // Idle, in no mode (TrackerMode::None), settings zero but for the size word.
    CTracker();
    ~CTracker() override;
    CTracker(const CTracker&) = delete;
    CTracker& operator=(const CTracker&) = delete;

    // CTrackerTool.
    int SetMode(TrackerMode mode) override;
    TrackerMode GetMode() const override { return m_mode; }
    int Command(TrackerCommand command) override;
    TrackerState GetState() const override { return m_state; }
    bool HasInput() const override;
    void GetSettings(CTrackerSettings* block) const override;
    void SetSettings(const CTrackerSettings& block) override;
    uint32_t SetFlags(uint32_t word) override;

    // A mouse event at a world point: kMouseMove or kMousePress (other values are ignored); 1.
    int OnMouse(int event, int32_t x, int32_t y);
    // A typed character (kind is ignored); only a Text tool that is Active takes it; 1.
    int OnChar(int kind, uint32_t character);
    // Finishes the current shape (F2, double click); the tool ends Active with an empty shape.
    void Commit();
    // Finishes a measurement as redline: the measured line and one text per label (F3). In any other
    // mode it drops the shape held.
    void PlaceMeasureLabels();

    // The point or measure record at a position, or null where the list holds none. The pointer is
    // valid until the next call into the tool.
    const TrackPoint* GetPoint(PointPosition position) const;
    const MeasureRecord* GetMeasure(PointPosition position) const;
    size_t PointCount() const { return m_points.size(); }
    // The current measurement's totals (0 while the scale is not above 0).
    double GetTotalLength() const { return m_totalLength; }
    double GetArea() const { return m_area; }

    // The direction from p to q in [0, 2 pi), with the ten-digit angle constants.
    static double GetAngle(const TrackPoint& p, const TrackPoint& q);
    // The circle through a, b and c: 2 when they are collinear (b unchanged); otherwise b becomes the
    // centre (truncated) and the result is 1 for a counter-clockwise turn a, b, c (y up), 0 clockwise.
    static int CircleThrough3(const TrackPoint& a, TrackPoint& b, const TrackPoint& c);
    // True when segment p1-p2 crosses segment p3-p4 away from their end points (farther than 2.0 in x
    // or in y from each of the four).
    static bool SegmentsIntersect(const TrackPoint& p1, const TrackPoint& p2, const TrackPoint& p3,
                                  const TrackPoint& p4);

  protected:
    // The callbacks, in the order of their virtual slots. Each runs synchronously and may call back
    // into the tool (read its settings, write textWidth, run a command). Point arrays are copies that
    // stay valid for the call only; a placement points into the tool.
    virtual void ShowPrompt(int index) = 0;
    virtual void DrawPolyline(int count, const TrackPoint* points) = 0;
    // reset 1: forget what was drawn last before removing; 0: spare the shape drawn just before.
    virtual void ErasePolyline(int count, const TrackPoint* points, int reset) = 0;
    virtual void DrawArc(const TrackPoint* points) = 0;  // start, through point, end
    virtual void EraseArc(const TrackPoint* points) = 0;
    virtual void DrawSymbol(const TrackPoint* point) = 0;
    virtual void EraseSymbol(const TrackPoint* point) = 0;
    virtual void DrawCircle(const TrackPoint* points) = 0;  // centre, a point on the circle, unused
    virtual void EraseCircle(const TrackPoint* points) = 0;
    virtual void CommitCircle(const TrackPoint* points) = 0;
    virtual void DrawText(const TextPlacement& placement) = 0;
    virtual void EraseText(const TextPlacement& placement) = 0;
    virtual void CommitText(const TextPlacement& placement) = 0;
    // Measures the placement's text with the current textAngle, text size and font, and stores the
    // width in textWidth (mask 0x20000) before returning.
    virtual void MeasureText(const TextPlacement& placement) = 0;
    virtual void ShowCaret(const TextPlacement& placement) = 0;  // caret base to caret top
    virtual void HideCaret(const TextPlacement& placement) = 0;
    // commit 0 shows a measure label, commit 1 commits it as a text (textAngle is the label's angle).
    virtual void DrawLabel(const MeasureRecord& record, int commit) = 0;
    virtual void EraseLabel(const MeasureRecord& record) = 0;
    virtual void CommitSymbol(const TrackPoint* point) = 0;
    // The two lists are zero-terminated byte lists of the indexes of arc end points, by direction.
    virtual void CommitLine(int count, const TrackPoint* points, const uint8_t* clockwiseArcs,
                            const uint8_t* counterClockwiseArcs) = 0;
    virtual void ZoomWindowDone(int count, const TrackPoint* points) = 0;  // five corners, closed
    virtual void SelectAreaDone(int count, const TrackPoint* points) = 0;  // five corners, closed

  private:
    using Points = std::vector<TrackPoint>;

    // States and commands (TrackerCommands.cpp).
    void Start();
    int Suspend();
    void Reset();
    void Undo();
    void Resume();
    void FinishShape();
    void LeaveMode(TrackerMode next);
    void LeaveForPolyline();
    void LeaveForArc();
    void CommitTextBeforeLeaving();

    // Reports that copy what they hand over, so a callback that calls back into the tool never sees
    // its lists change under it. Counts are limited to what the list holds.
    void DrawPoints(const Points& list, size_t first, size_t count);
    void ErasePoints(const Points& list, size_t first, size_t count, int reset);
    void ReportArc(bool draw, const Points& list, size_t first);
    void Prompt(int index);

    // Where things are in the point list.
    size_t MovingIndex() const;  // the moving point: the last, or the fourth from the end with a back arrow
    bool HasFrontArrow() const;
    bool LabelsShown() const { return m_settings.scale > 0.0; }
    uint8_t CurrentCode() const;

    // Line input (TrackerLineInput.cpp).
    void OnPolylinePress(int32_t x, int32_t y);
    void OnPolylineMove(int32_t x, int32_t y);
    void OnArcPress(int32_t x, int32_t y);
    void OnArcMove(int32_t x, int32_t y);
    void OnFreehandPress(int32_t x, int32_t y);
    void OnFreehandMove(int32_t x, int32_t y);
    void DrawShape(bool draw);
    void CommitPoints(const Points& line, size_t first, size_t count);
    void ApplyAngleLock(const TrackPoint& a, const TrackPoint& b, TrackPoint& c) const;
    void UpdateArrow(int end);
    void AttachFrontArrow();
    void RemoveFrontArrow();
    void ReportPolylineMove();
    bool HasStraightSegmentBefore(size_t moving) const;
    void FinishPolyline();
    void FinishArc();
    void FinishFreehand();
    void UndoPolyline();
    void UndoArc();
    void UndoFreehand();

    // Measurement (TrackerMeasure.cpp).
    void OnAreaPress(int32_t x, int32_t y);
    void OnAreaMove(int32_t x, int32_t y);
    void ReportDistanceMove();
    void UpdateMeasure(int which);
    void UpdateRecord(size_t record, TrackPoint s, TrackPoint e);
    void UpdateArea();
    bool CrossesPolygon(int32_t x, int32_t y) const;
    void FinishMeasure();
    void CommitMeasure();
    void UndoDistance();
    void UndoArea();

    // Shape input (TrackerShapeInput.cpp).
    void OnSymbolPress(int32_t x, int32_t y);
    void OnSymbolMove(int32_t x, int32_t y);
    void OnCirclePress(int32_t x, int32_t y);
    void OnCircleMove(int32_t x, int32_t y);
    void OnRectanglePress(int32_t x, int32_t y);
    void OnRectangleMove(int32_t x, int32_t y);
    void OnRotatedRectanglePress(int32_t x, int32_t y);
    void OnRotatedRectangleMove(int32_t x, int32_t y);
    void KeepOutline();
    void UndoCircle();
    void UndoRectangle();
    void UndoRotatedRectangle();

    // Text input (TrackerTextInput.cpp).
    void OnTextPress(int32_t x, int32_t y);
    void OnTextMove(int32_t x, int32_t y);
    void OnTextChar(uint32_t character);
    void PlaceCaretTop();
    void ShowTextAndCaret();
    void HideTextAndCaret();
    void UndoText();

    CTrackerSettings m_settings;      // the tool's current values (the mask is unused)
    CTrackerSettings m_measureSaved;  // the sizes the measure modes give back when they are left
    double m_totalLength = 0.0;       // of the current measurement, in drawing units
    double m_area = 0.0;              // of the current measurement, in square drawing units
    TrackerMode m_mode = TrackerMode::None;
    TrackerState m_state = TrackerState::Idle;
    uint32_t m_flags = 0;                   // bit 0: every line move reports the whole shape
    Points m_points;                        // vertices of lines and measured areas
    Points m_previous;                      // the shape as last reported, for the removal of its band
    std::array<TrackPoint, 6> m_scratch{};  // corners, circle centre and rim, symbol, text origin and caret
    TrackPoint m_pointer;                   // the last point received while Active
    size_t m_current = 0;                   // index of the vertex or arc start the Arc mode works on
    std::array<char, kTextCapacity> m_text{};
    uint8_t m_phase = 0;                    // how far the shape has got; 0: nothing placed
    bool m_backArrow = false;               // three back-arrow points follow the moving point
    TrackPoint m_savedCorner;               // the rotated rectangle's second corner (its direction only)
    const TextPlacement m_placement;        // scratch 0, 1, 2 and the text
    std::vector<MeasureRecord> m_measures;  // one per measured segment
    bool m_caretShown = false;
};
