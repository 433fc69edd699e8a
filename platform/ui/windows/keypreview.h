#pragma once
// Key preview: a window sees the events of its controls before they do, through an event
// filter installed on the window and on every control it holds.
//
//   ui::installKeyPreview(this, this);   // at the end of the constructor
//
// Only the controls that exist at the call get the filter: call it once the window is built.
// The filter sees every event of them (keys, focus, mouse), and returns true to stop one.
class QObject;
class QWidget;

namespace ui {

void installKeyPreview(QWidget *window, QObject *filter);

} // namespace ui
