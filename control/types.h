#pragma once
// Enumerations, colours and run-time errors of the Velnod data-entry control.
#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace velnod {

// A colour as the windows store it: 0x00BBGGRR, or 0x800000xx for the system colour xx.
using Colour = quint32;

inline constexpr Colour SystemWindowBackground = 0x80000005;
inline constexpr Colour SystemWindowText = 0x80000008;
inline constexpr Colour SystemButtonFace = 0x8000000F;
inline constexpr Colour SystemGrayText = 0x80000011;
inline constexpr Colour SystemButtonText = 0x80000012;

enum DataTypeConstants : short {
    dtChar = 0,
    dtAlpha = 1,
    dtAlphaNum = 2,
    dtNif = 3,
    dtAlphaNumKey = 4,
    dtNumKey = 5,
    dtNum = 6,
    dtFecha = 7,
    dtCCC = 8,
    dtDate = 9,
    dtHour = 10,
    dtByte = 11,
    dtRecordKey = 12,
    dtInteger = 13,
    dtLong = 14,
    dtCurrency = 15,
    dtSingle = 16,
    dtDouble = 17,
    dtValNum = 18,
    dtBoolean = 19,
    dtUChar = 20,
};
inline constexpr short DataTypeCount = 21;

enum DataRangeConstants : short {
    AnyValue = 0,
    PositiveOnly = 1,
    NegativeOnly = 2,
    NoZero = 3,
};

enum CaretTypeConstants : short {
    Standard = 0,
    Grid = 1,
};

// The names are "Flat" and "3D"; an identifier cannot start with a digit.
enum AppearanceConstants : short {
    Flat = 0,
    ThreeD = 1,
};

// Label positions (Align) and caption alignments (Alignment).
enum LabelAlign : short { NoLabel = 0, LabelTop = 1, LabelBottom = 2, LabelLeft = 3, LabelRight = 4 };
enum LabelAlignment : short { LeftJustify = 0, RightJustify = 1, Center = 2 };

// What ErrorMark paints in WarningColor.
enum ErrorMarks : short {
    MarkNone = 0,
    MarkFirstControlDigit = 1,
    MarkSecondControlDigit = 2,
    MarkBothControlDigits = 3,
    MarkControlCharacter = 4,
    MarkWholeText = 5,
};

// A refused property access, numbered as the containers' run-time errors. The property
// keeps its previous value.
class PropertyError : public std::runtime_error {
public:
    enum : int {
        TypeMismatch = 13,
        InvalidUseOfNull = 94,
        InvalidPropertyValue = 380,
        SetNotSupportedAtRunTime = 382,
        SetNotPermitted = 387,
        GetNotSupportedAtRunTime = 393,
    };
    explicit PropertyError(int number);
    int number() const { return number_; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    int number_;
};

} // namespace velnod
