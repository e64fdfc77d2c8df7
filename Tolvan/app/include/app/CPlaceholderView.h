// CPlaceholderView: the view of a document until the map view exists: it names the document's path and
// configuration.
#pragma once

#include <QLabel>

#include "ui/CDocument.h"
#include "ui/CView.h"

class CPlaceholderView : public QLabel, public ui::CView {
  public:
    CPlaceholderView(ui::CDocument& document, QWidget* parent);
    void OnInitialUpdate() override;
};
