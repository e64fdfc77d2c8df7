// CViewAuto: a map view's object on /View/<n>, n from the view's name "CKorvoView <n>" (interface
// Tolvan.View): the frame's state, zooms, highlights, a layer switched in the view's configuration, its
// visible world rectangle, and ExtentsChanged. A child of the view: it goes with the window.
#pragma once

#include <QPointer>

#include <cstdint>

#include "app/automation/CAutomationObject.h"

class CKorvoView;
class VN_Document;

class CViewAuto : public CAutomationObject {
    Q_OBJECT

  public:
    // The path of `view`'s object.
    static QString PathOf(const CKorvoView& view);
    // The object of `view`, made and exported on first need.
    static CViewAuto* Of(CAutomationServer& server, CKorvoView& view);

    ~CViewAuto() override;

    // ---- Tolvan.View -------------------------------------------------------------------------------
    void Minimize();
    void Maximize();
    void Restore();
    int ZoomToGr(int gr);
    int ZoomToNgr(int ngr);
    int ZoomToPoint(int x, int y);
    // Frame order: left, top (the larger y), right, bottom.
    int ZoomToRect(int left, int top, int right, int bottom);
    int ZoomFit();
    // With a name the view zooms to that polygon; without one it offers the user its polygon choice
    // (the Goto tab of the Find / Goto bar), answering once any question on the way is answered.
    int ZoomToPolygon(const QString& name);
    int HighlightGr(int gr, int colour);
    int HighlightNgr(int ngr, int colour);
    // `number` a level (level true) or an fcode, -32768..32767; refused outside.
    int SetLayer(int number, bool level, bool visible, bool refresh);
    int Left();
    int Top();
    int Right();
    int Bottom();

  signals:
    void ExtentsChanged();

  private:
    CViewAuto(CAutomationServer& server, CKorvoView& view);
    // The visible world rectangle, normalised (y1 the smaller).
    struct WorldRect {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    WorldRect Visible() const;
    // HighlightGr and HighlightNgr: `on` with a colour of 0 or more, `off` with a negative one.
    using HighlightOn = void (CKorvoView::*)(uint32_t, int32_t, VN_Document*);
    using HighlightOff = void (CKorvoView::*)(uint32_t, VN_Document*);
    int ChoosePolygon();
    int Highlight(int number, int colour, HighlightOn on, HighlightOff off);
    // Replies with `name` and `text` instead of a result.
    int Refuse(const char* name, const QString& text);

    QPointer<CKorvoView> m_view;
};
