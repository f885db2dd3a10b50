#!/usr/bin/env python3
"""Writes a larger zip archive from the entries of a smaller one: every file entry is copied
COPIES times, compressed bytes unchanged, under the names 0/NAME, 1/NAME, ... The copies keep
the original's method, so archives of methods that no installed tool writes (shrink, reduce,
implode) can still be made as big as a benchmark needs. Entries named after EXCLUDE are left
out.

usage: replicate_zip.py SOURCE.zip DEST.zip COPIES [EXCLUDE...]
"""
import struct
import sys
import zipfile

LOCAL = struct.Struct("<IHHHHHIIIHH")  # APPNOTE 4.3.7, without name and extra field
CENTRAL = struct.Struct("<IHHHHHHIIIHHHHHII")  # APPNOTE 4.3.12
END = struct.Struct("<IHHHHIIH")  # APPNOTE 4.3.16


def main(source, dest, copies, exclude):
    raw = open(source, "rb").read()
    with zipfile.ZipFile(source) as z:
        entries = [i for i in z.infolist() if not i.is_dir() and i.filename not in exclude]
    out = bytearray()
    central = bytearray()
    count = 0
    for k in range(copies):
        for info in entries:
            if info.flag_bits & 0x08:
                sys.exit(f"{info.filename}: data descriptors are not copied")
            at = info.header_offset
            fields = LOCAL.unpack_from(raw, at)
            data_at = at + LOCAL.size + fields[9] + fields[10]
            data = raw[data_at:data_at + info.compress_size]
            name = f"{k}/{info.filename}".encode()
            offset = len(out)
            out += LOCAL.pack(*fields[:9], len(name), 0) + name + data
            central += CENTRAL.pack(0x02014B50, info.create_version, fields[1], fields[2],
                                    fields[3], fields[4], fields[5], fields[6], fields[7],
                                    fields[8], len(name), 0, 0, 0, info.internal_attr,
                                    info.external_attr, offset) + name
            count += 1
    end = END.pack(0x06054B50, 0, 0, count, count, len(central), len(out), 0)
    open(dest, "wb").write(out + central + end)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), set(sys.argv[4:]))
