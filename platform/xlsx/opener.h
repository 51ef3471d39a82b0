#pragma once

#include <QString>

namespace pf::xlsx {

// Hands saved workbooks to the desktop's spreadsheet application; tests
// replace it to capture the saved file or to act as a desktop without one.
class Opener {
public:
    virtual ~Opener() = default;
    // An application is registered to open .xlsx files.
    virtual bool available() = 0;
    // Opens the file in that application; false when the desktop could not.
    virtual bool open(const QString& path) = 0;
};

// The desktop's own: asks xdg-mime for the default application of the .xlsx
// type and opens files through QDesktopServices.
class DesktopOpener : public Opener {
public:
    bool available() override;
    bool open(const QString& path) override;
};

// nullptr restores the desktop's own.
void setOpener(Opener* opener);
Opener& opener();

}   // namespace pf::xlsx
