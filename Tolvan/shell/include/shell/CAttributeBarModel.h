// CAttributeBarModel: what the redline attribute bar shows and does, without a widget: the four lists
// filled from a drawing device's libraries, the angle, size and weight fields with their spin
// positions, the red labels, and every change turned into the settings of the drawing tool. The bar's
// widgets (CAttributeBar) show this state and hand the user's edits to it.
#pragma once

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDrawDevice;
class CTrackerTool;
class QObject;

enum class AttributeField { Angle = 0, Size = 1, Weight = 2 };
enum class AttributeList { Symbol = 0, Style = 1, Font = 2, Color = 3 };

// An edit with its spin: the text shown, the spin's position and range.
struct AttributeFieldState {
    std::string text;
    int32_t position = 0;
    int32_t lower = 0;
    int32_t upper = 0;
};

// A drop-down list: "[number] name" texts with the number as item data, and the selection (-1: none).
struct AttributeListState {
    struct Item {
        std::string text;
        int64_t data = 0;
    };
    std::vector<Item> items;
    int selected = -1;
};

// User-interface thread. Filling the bar never writes into the tool: only the user's own changes do,
// each inside Suspend and Resume so that a shape being drawn is shown again with the new attribute.
class CAttributeBarModel {
  public:
    static constexpr double kSizeFactor = 100.0;  // the size field shows the tool's sizes over this
    // The labels (resource ids) and their highlight bits.
    struct Label {
        int id;
        uint32_t bit;
    };
    static constexpr std::array<Label, 7> kLabels{
        {{1147, 0x1}, {1112, 0x2}, {1146, 0x4}, {1114, 0x8}, {1148, 0x10}, {1149, 0x20}, {1113, 0x40}}};

    // `tool` (the drawing tool) must outlive the model.
    explicit CAttributeBarModel(CTrackerTool& tool);

    // The lists from `source`'s libraries (null: emptied) and the fields from the tool; `mask` names the
    // attributes whose labels show red. Nothing happens when `force` is clear and the same non-null
    // source and mask are given again. The source's lock is taken for the listing (it may be held
    // already: it is recursive). A source that is a QObject is watched: once destroyed it is none.
    // Returns true.
    bool Update(CDrawDevice* source, bool force, uint32_t mask);

    // ---- The user's changes ------------------------------------------------------------------------
    // The field's text as the user left it after typing.
    void OnEditUpdate(AttributeField field, const std::string& text);
    // The field lost the focus: an empty one shows the tool's value again.
    void OnEditLeft(AttributeField field);
    // A spin step (up positive), wrapping at the ends of the range; the field shows the new position.
    void OnSpinStep(AttributeField field, int steps);
    // The user selected item `index` of a list.
    void OnListSelect(AttributeList list, int index);
    // "Sort by name" clicked: the lists again from the stored source, sorted or not; the labels lose red.
    void OnSortByName(bool checked);

    // ---- What the bar shows ------------------------------------------------------------------------
    const AttributeFieldState& Field(AttributeField field) const { return m_fields[Index(field)]; }
    const AttributeListState& List(AttributeList list) const { return m_lists[Index(list)]; }
    bool GetSortByName() const { return m_sortByName; }
    uint32_t GetMask() const { return m_mask; }
    bool IsLabelRed(int labelId) const;
    // The source, or null (also once a watched source is destroyed).
    CDrawDevice* GetSource() const;

    // Called after every change of what the bar shows.
    std::function<void()> changed;

  private:
    template <typename E>
    static size_t Index(E e) {
        return static_cast<size_t>(e);
    }
    // The buddy's value: -1.0 for an empty text; an invalid text shows the position; out-of-range
    // whole parts are clamped and shown; the spin takes the whole part.
    double ReadSpinValue(AttributeField field, bool decimals);
    // The field shows its spin's position and the change goes through OnEditUpdate's handler.
    void ShowSpinValue(AttributeField field);
    void ApplyField(AttributeField field);
    // The field shows `value` ("%ld") and its spin takes it, without a change.
    void SetShown(AttributeField field, int32_t value);
    // The tool's value a field shows, whole.
    int32_t ToolValue(AttributeField field) const;
    void Changed();

    CTrackerTool& m_tool;
    std::array<AttributeFieldState, 3> m_fields;
    std::array<AttributeListState, 4> m_lists;
    CDrawDevice* m_source = nullptr;
    QPointer<QObject> m_sourceWatch;  // the source as a QObject, when it is one
    bool m_watched = false;
    uint32_t m_mask = 0;
    bool m_sortByName = true;
};
