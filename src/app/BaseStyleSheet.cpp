/*
 * Supplies application-wide Qt styling as one constant text, with no state and no input. Type
 * selectors also match subclasses, so the broad QWidget and QFrame rules reach most controls and
 * the later, narrower rules override them property by property.
 */
#include "app/BaseStyleSheet.h"

// Returns the same text on each call; QStringLiteral builds the string data at compile time, so
// nothing is parsed or formatted here.
QString baseApplicationStyleSheet()
{
    // Rule order matters: between selectors of equal weight the later one wins. A pressed button
    // is usually hovered too, so :pressed must follow :hover; QTextBrowser is a QTextEdit, so its
    // 12px padding replaces 6px 8px only because its rule comes later.
    return QStringLiteral(R"(
QWidget {
    font-family: 'Segoe UI', 'Helvetica Neue', Helvetica, Arial, sans-serif;
    color: #2e2e2e;
    background-color: #ffffff;
}
QDialog, QFrame {
    background-color: #ffffff;
    padding: 10px;
}
QLabel {
    color: #333333;
    font-size: 10.5pt;
}
QPushButton {
    background-color: #43a047;
    color: #ffffff;
    padding: 8px 18px;
    border: none;
    border-radius: 8px;
    font-weight: 600;
}
QPushButton:hover { background-color: #388e3c; }
QPushButton:pressed { background-color: #2e7d32; }
QPushButton:disabled { background-color: #c8e6c9; color: #999; }
QLineEdit, QComboBox, QTextEdit {
    background-color: #ffffff;
    border: 1px solid #b5e6b5;
    border-radius: 6px;
    padding: 6px 8px;
}
QLineEdit:focus, QComboBox:focus, QTextEdit:focus { border: 1px solid #66bb6a; }
QComboBox QAbstractItemView {
    selection-background-color: #a5d6a7;
    selection-color: #1b5e20;
}
QTextBrowser {
    background-color: #f0f9f4;
    border: 1px solid #a5d6a7;
    border-radius: 10px;
    padding: 12px;
}
QTableView, QTableWidget {
    font-size: 11pt;
    border: 1px solid #dcedc8;
    gridline-color: #e0f2f1;
    selection-background-color: #dcedc8;
    selection-color: #1b5e20;
}
QTableView::item:hover, QTableWidget::item:hover { background-color: #f1f8e9; }
QHeaderView::section {
    background-color: #e8f5e9;
    color: #2e7d32;
    font-weight: bold;
    font-size: 12pt;
    padding: 6px;
    border: none;
}
QGroupBox {
    border: 1px solid #aed581;
    border-radius: 10px;
    margin-top: 12px;
    padding-top: 8px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    left: 10px;
    color: #33691e;
    font-weight: bold;
}
QToolTip {
    background-color: #2f7246;
    color: #ffffff;
    font-size: 9.5pt;
    border: none;
    border-radius: 7px;
    padding: 6px 8px;
}
QProgressBar {
    border: 1px solid #a5d6a7;
    border-radius: 6px;
    text-align: center;
}
QProgressBar::chunk { background-color: #66bb6a; }
)");
}
