#pragma once
// A project carried inside another file: the player program carries its
// project after its own bytes. The project manager opens it where it stands,
// read-only, under a file name that exists nowhere on disk; nothing of it is
// written out. One carried project at most, for the whole program.
#include <QString>
#include <QtGlobal>

#include <optional>

struct TCarriedProject {
    // The name the project is opened under: its title and the window's caption come from it.
    QString FileName;
    // The file that holds the project's bytes, and where they stand in it.
    QString Container;
    qint64 Offset = 0;
    qint64 Size = 0;
};

void SetCarriedProject(const TCarriedProject& project);
void ClearCarriedProject();
// The carried project when fileName is its name.
std::optional<TCarriedProject> CarriedProjectAt(const QString& fileName);
