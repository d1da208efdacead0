#!/usr/bin/env python3
# Makes the page-file fixtures of the component-stream tests (tests/data/pages) by
# hand from the format's description, independently of the C++ writer; run it from
# this folder. The files it writes are committed; the tests read them.
import struct
import zlib

def short(text):  # length byte + Windows-1252 text
    b = text.encode('cp1252')
    assert len(b) <= 255
    return bytes([len(b)]) + b

def int_value(v):
    if -128 <= v <= 127:
        return b'\x02' + struct.pack('<b', v)
    if -32768 <= v <= 32767:
        return b'\x03' + struct.pack('<h', v)
    if -2**31 <= v < 2**31:
        return b'\x04' + struct.pack('<i', v)
    return b'\x13' + struct.pack('<q', v)

def string(text):
    b = text.encode('cp1252')
    if len(b) <= 255:
        return b'\x06' + bytes([len(b)]) + b
    return b'\x0c' + struct.pack('<I', len(b)) + b

def ident(name): return b'\x07' + short(name)
def boolean(v): return b'\x09' if v else b'\x08'
def binary(data): return b'\x0a' + struct.pack('<I', len(data)) + data
def set_value(members): return b'\x0b' + b''.join(short(m) for m in members) + b'\x00'
def list_value(items): return b'\x01' + b''.join(items) + b'\x00'

def extended(mantissa, sign_exponent):
    return b'\x05' + struct.pack('<QH', mantissa, sign_exponent)

def record(cls, name, props, children=(), prefix=b''):
    out = prefix + short(cls) + short(name)
    for pname, value in props:
        out += short(pname) + value
    out += b'\x00'
    for child in children:
        out += child
    return out + b'\x00'

def png_2x2():
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    raw = b'\x00\xff\x00\x00\x00\x00\xff' + b'\x00\x00\x00\xff\xff\xff\xff'
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', 2, 2, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))

def picture(cls, file_bytes):
    return short(cls) + struct.pack('<I', len(file_bytes)) + file_bytes

def geometry(left, top, width, height):
    return [('Left', int_value(left)), ('Top', int_value(top)),
            ('Width', int_value(width)), ('Height', int_value(height))]

def font(height, style):
    return [('Font.Charset', ident('DEFAULT_CHARSET')), ('Font.Color', ident('clWindowText')),
            ('Font.Height', int_value(height)), ('Font.Name', string('Arial')),
            ('Font.Style', set_value(style))]

def page(controls, surface_props=()):
    surface = record('TPanel', 'TavroPOS_Panel',
                     geometry(1, 1, 694, 478) + [('Align', ident('alClient')),
                                                 ('BevelOuter', ident('bvNone')),
                                                 ('TabOrder', int_value(0))] + list(surface_props),
                     controls)
    return record('TPanel', 'Panel2',
                  geometry(0, 0, 696, 480) + [('Align', ident('alClient')),
                                              ('TabOrder', int_value(0))],
                  [surface])

def button(name, caption, function, value, level, password, left, top, tab):
    props = geometry(left, top, 120, 60) + [('Caption', string(caption))] + font(-16, ['fsBold'])
    props += [('ParentFont', boolean(False)), ('TabOrder', int_value(tab)),
              ('Shape', ident('bsRoundRect')), ('TavroPOSFunction', ident(function))]
    if value:
        props.append(('TavroPOSFunctionValue', string(value)))
    props.append(('TavroPOSSecurityLevel', int_value(level)))
    if password:
        props.append(('TavroPOSPassword', string(password)))
    return record('TTavroButton', name, props)

def default_page():
    image = record('TTavroImage', 'Image1', geometry(140, 8, 2, 2) + [
        ('Image.Data', binary(picture('TPngImage', png_2x2()))),
        ('TabOrder', int_value(2)),
        ('TavroPOSFunction', ident('tpPage')),
        ('TavroPOSFunctionValue', string('drinks.tpp')),
        ('TavroPOSSecurityLevel', int_value(0))])
    label = record('TfcLabel', 'Label1', geometry(8, 80, 97, 19) + [
        ('Caption', string('Caf\u00e9 menu \u20ac')),
        ('Transparent', boolean(True))] + font(-16, []))
    memo = record('TMemo', 'Memo1', geometry(8, 110, 200, 89) + [
        ('Lines.Strings', list_value([string('Specials'), string('Soup of the day'),
                                      string('')])),
        ('ScrollBars', ident('ssVertical')),
        ('TabOrder', int_value(3))])
    unnamed = record('TTavroButton', '', geometry(300, 8, 120, 60) + [
        ('TavroPOSFunction', ident('tpNone')), ('TavroPOSSecurityLevel', int_value(0))])
    return page([
        button('Button1', 'Coffee', 'tpInventory', '1001|1.25', 0, '', 8, 8, 0),
        button('Button2', 'Cash 20', 'tpTendering', 'CS20.00', 5, '1234', 8, 200, 1),
        image, label, memo, unnamed])

def every_value_page():
    # Every value tag the format has, with a flags prefix and a collection.
    values = [
        ('Null', b'\x00'), ('Nil', b'\x0d'),
        ('Int8', int_value(-128)), ('Int16', int_value(32767)),
        ('Int32', int_value(-2**31)), ('Int64', int_value(2**40)),
        ('Extended', extended(0xC000000000000000, 0x3FFF)),  # 1.5
        ('Single', b'\x0f' + struct.pack('<f', -2.25)),
        ('Double', b'\x15' + struct.pack('<d', 0.1)),
        ('Currency', b'\x10' + struct.pack('<q', 123456)),  # 12.3456
        ('Date', b'\x11' + struct.pack('<d', 36526.5)),
        ('Short', string('short')), ('Long', string('L' * 300)),
        ('Wide', b'\x12' + struct.pack('<I', 2) + '\u0416\u4e2d'.encode('utf-16-le')),
        ('Utf8', b'\x14' + struct.pack('<I', 3) + 'a\u00e9'.encode('utf-8')),
        ('Ident', ident('clRed')), ('False', boolean(False)), ('True', boolean(True)),
        ('Binary', binary(b'\x00\x01\xfe\xff')), ('Set', set_value(['akLeft', 'akTop'])),
        ('EmptySet', set_value([])),
        ('List', list_value([int_value(1), string('two'), list_value([])])),
        ('Items', b'\x0e' + b'\x01' + short('Caption') + string('first') + b'\x00'
                  + int_value(7) + b'\x01' + short('Width') + int_value(64) + b'\x00'
                  + b'\x00'),
    ]
    child = record('TTavroButton', 'Button1', [('TabOrder', int_value(0))],
                   prefix=b'\xf6' + int_value(3))  # flags: child position 3, inline
    return page([record('TTavroButton', 'Values', values), child])

def empty_page():
    return page([])

for name, data in [('default.tpp', default_page()), ('every_value.tpp', every_value_page()),
                   ('empty.tpp', empty_page())]:
    with open(name, 'wb') as f:
        f.write(data)
