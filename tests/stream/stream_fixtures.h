// A small page written by hand from the format's description, byte for byte, and the
// record tree it stands for (tests/stream): the reader must read one into the other
// and the writer must write the other back into the one.
#pragma once

#include "stream_test_support.h"

// The bytes are laid out as the records nest.
// clang-format off
inline QByteArray handBuiltPageBytes()
{
    return cat({
        6, "TPanel", 6, "Panel2",                       // root record, no flags prefix
          5, "Width", 0x03, 0xB8, 0x02,                  // int16 696
          5, "Align", 0x07, 8, "alClient",               // identifier
        0,                                                // end of properties
        6, "TPanel", 14, "TavroPOS_Panel",
          3, "Top", 0x02, 0xFF,                           // int8 -1
        0,
          12, "TTavroButton", 7, "Button1",
            7, "Caption", 0x06, 5, "Caf", 0xE9, "!",      // string, Windows-1252 e-acute
            10, "Font.Style", 0x0B, 6, "fsBold", 8, "fsItalic", 0,  // set
            7, "Default", 0x09,                           // true
            16, "TavroPOSFunction", 0x07, 11, "tpInventory",
            21, "TavroPOSFunctionValue", 0x06, 9, "1001|1.25",
            21, "TavroPOSSecurityLevel", 0x04, 0xA0, 0x86, 0x01, 0x00,  // int32 100000
          0,
          0,                                              // Button1 has no children
          5, "TMemo", 0,                                  // a control without a name
            13, "Lines.Strings", 0x01,                    // list of strings
              0x06, 3, "one", 0x06, 0, 0x0C, 3, 0, 0, 0, "two",  // short, empty, long
            0,
          0,
          0,
        0,                                                // end of TavroPOS_Panel's children
        0,                                                // end of Panel2's children
    });
}
// clang-format on

inline StreamRecord handBuiltPageRecord()
{
    StreamRecord button;
    button.className = QStringLiteral("TTavroButton");
    button.name = QStringLiteral("Button1");
    button.properties = {
        {QStringLiteral("Caption"), StreamValue::string(QStringLiteral("Caf\u00e9!"))},
        {QStringLiteral("Font.Style"),
         StreamValue::set({QStringLiteral("fsBold"), QStringLiteral("fsItalic")})},
        {QStringLiteral("Default"), StreamValue::boolean(true)},
        {QStringLiteral("TavroPOSFunction"), StreamValue::ident(QStringLiteral("tpInventory"))},
        {QStringLiteral("TavroPOSFunctionValue"), StreamValue::string(QStringLiteral("1001|1.25"))},
        {QStringLiteral("TavroPOSSecurityLevel"), StreamValue::integer(100000)},
    };

    StreamRecord memo;
    memo.className = QStringLiteral("TMemo");
    memo.properties = {
        {QStringLiteral("Lines.Strings"),
         StreamValue::list({StreamValue::string(QStringLiteral("one")),
                            StreamValue::string(QString()),
                            StreamValue::string(QStringLiteral("two"), ValueTag::LString)})},
    };

    StreamRecord surface;
    surface.className = QStringLiteral("TPanel");
    surface.name = QStringLiteral("TavroPOS_Panel");
    surface.properties = {{QStringLiteral("Top"), StreamValue::integer(-1)}};
    surface.children = {button, memo};

    StreamRecord root;
    root.className = QStringLiteral("TPanel");
    root.name = QStringLiteral("Panel2");
    root.properties = {
        {QStringLiteral("Width"), StreamValue::integer(696)},
        {QStringLiteral("Align"), StreamValue::ident(QStringLiteral("alClient"))},
    };
    root.children = {surface};
    return root;
}
