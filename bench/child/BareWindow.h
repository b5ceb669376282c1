#pragma once
// The bare Qt Widgets window the program's start-up is compared with: a
// main window with a menu, a central widget and a status bar.
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

inline void BuildBareWindow(QMainWindow& window)
{
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
    window.setCentralWidget(new QLabel(QStringLiteral("Plotvane")));
    window.statusBar();
    window.resize(1200, 700);
}
