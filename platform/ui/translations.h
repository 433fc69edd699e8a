#pragma once
// Qt's own texts (standard buttons, file and print dialogs, the context menu of a text field)
// in Spanish. Every program calls it once, right after creating its application object:
//
//   QApplication app(argc, argv);
//   ui::loadQtTranslations();

namespace ui {

// Installs Qt's Spanish translation ("qtbase_es") from Qt's translations folder. False when
// the translation is not there (the texts then stay in English).
bool loadQtTranslations();

} // namespace ui
