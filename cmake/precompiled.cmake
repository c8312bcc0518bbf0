# Precompiled headers: the library headers many sources include (the standard
# library, GoogleTest, Qt), compiled once per target or set of targets rather
# than once per source. Only outside headers go in, so a change to our own
# headers never rebuilds them. The clang builds (sanitize, fuzz) make none, so
# a source that lacks an include it needs fails there.

set(QPA_PCH_STD
  <algorithm> <array> <cstdint> <filesystem> <fstream> <functional> <map>
  <memory> <optional> <string> <string_view> <vector>)

set(QPA_PCH_QT
  <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QEvent>
  <QFont> <QFontMetrics> <QGridLayout> <QGroupBox> <QHeaderView> <QIcon>
  <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMdiArea> <QMdiSubWindow>
  <QMenu> <QMenuBar> <QMessageBox> <QPainter> <QPlainTextEdit> <QPointer>
  <QPrinter> <QPrinterInfo> <QPushButton> <QRadioButton> <QScreen>
  <QScrollArea> <QScrollBar> <QTableWidget> <QTimer> <QToolButton>
  <QVBoxLayout> <QWidget>)

# With g++, ccache shares the precompiled headers and the objects made with them
# between clones of the project. clang's would take the paths of their clone
# (CMake passes them through -Xclang, which ccache leaves as they are, and clang
# keeps them inside), so ccache could share them only within one clone: the
# clang builds compile without them, which costs them little.

# qpa_precompile(target key header...): the targets of one key share one
# precompiled header; the first of them compiles it. They must agree in their
# compile options and definitions (a definition only some have is fine).
function(qpa_precompile target key)
  get_property(donor GLOBAL PROPERTY QPA_PCH_DONOR_${key})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY QPA_PCH_DONOR_${key} ${target})
  endif()
endfunction()
