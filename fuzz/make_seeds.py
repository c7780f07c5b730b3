#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/.

Every seed is made here, byte by byte: tiny pictures, waves, tunes, archives,
options, brief and mission files of the kinds the game reads, a few of each
layout its readers have to tell apart. Run it again after changing it; the
output is the same every time.
"""
import io
import os
import struct
import sys
import zipfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    d = os.path.join(ROOT, target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("cp932")
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# ---- pictures ----

def bmp(w, h, bpp, rows, palette=b"", compression=0, info=40, masks=b"", top_down=False):
    """A BMP whose pixel rows (bottom-up unless top_down) are given packed and padded."""
    pixels = b"".join(rows) if isinstance(rows, list) else rows
    if info == 12:
        header = struct.pack("<IHHHH", 12, w, h, 1, bpp)
    else:
        header = struct.pack("<IiiHHIIiiII", info, w, -h if top_down else h, 1, bpp, compression,
                             len(pixels), 3780, 3780, len(palette) // (3 if info == 12 else 4), 0)
        header += masks
        header += b"\0" * (info - len(header))
    off = 14 + len(header) + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + header + palette + pixels


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def pictures():
    rgb = [bytes([(x * 50) % 256, (y * 80) % 256, (x * y * 30) % 256]) for y in range(3) for x in range(5)]
    put("Picture_fuzz", "rgb24_5x3.bmp", bmp(5, 3, 24, [pad(b"".join(rgb[y * 5:(y + 1) * 5])) for y in range(3)]))
    put("Picture_fuzz", "rgb32_topdown_3x2.bmp",
        bmp(3, 2, 32, [bytes([i * 40, 255 - i * 40, i * 9, 0]) * 3 for i in range(2)], top_down=True))
    pal = b"".join(bytes([b, g, r, 0]) for r, g, b in [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)])
    put("Picture_fuzz", "pal8_5x3.bmp", bmp(5, 3, 8, [pad(bytes([(x + y) % 4 for x in range(5)])) for y in range(3)],
                                             palette=pal))
    put("Picture_fuzz", "pal4_5x3.bmp", bmp(5, 3, 4, [pad(bytes([0x01, 0x23, 0x30])) for _ in range(3)],
                                             palette=pal))
    put("Picture_fuzz", "mono_9x2.bmp", bmp(9, 2, 1, [pad(bytes([0xAA, 0x80])), pad(bytes([0x55, 0x00]))],
                                            palette=pal[:8]))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    put("Picture_fuzz", "bitfields565_3x2.bmp",
        bmp(3, 2, 16, [pad(struct.pack("<HHH", 0xF800, 0x07E0, 0x001F))] * 2, compression=3, masks=masks))
    # RLE8: a run, an absolute run, a delta, end of line, end of picture.
    rle8 = bytes([3, 1, 1, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 4, 3, 0, 1])
    put("Picture_fuzz", "rle8_4x4.bmp", bmp(4, 4, 8, rle8, palette=pal, compression=1))
    rle4 = bytes([4, 0x12, 0, 0, 0, 4, 0x31, 0x20, 0, 0, 4, 0x33, 0, 1])
    put("Picture_fuzz", "rle4_4x3.bmp", bmp(4, 3, 4, rle4, palette=pal, compression=2))
    core_pal = b"".join(bytes([b, g, r]) for r, g, b in [(9, 9, 9), (200, 100, 50)])
    put("Picture_fuzz", "os2_core_2x2.bmp", bmp(2, 2, 8, [pad(bytes([0, 1])), pad(bytes([1, 0]))],
                                                palette=core_pal, info=12))
    v5masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    put("Picture_fuzz", "v5_alpha_2x2.bmp",
        bmp(2, 2, 32, [struct.pack("<II", 0x80FF0000, 0xFF00FF00)] * 2, compression=3, info=124, masks=v5masks))
    put("Picture_fuzz", "truncated.bmp", bmp(5, 3, 24, [pad(b"".join(rgb[:5]))] * 3)[:60])


# ---- waves ----

def riff_wave(fmt, data, extra=b""):
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra
    body += b"data" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt_chunk(tag, channels, rate, bits, block, ext=None):
    f = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if ext is not None:
        f += struct.pack("<H", len(ext)) + ext
    return f


def waves():
    put("Wave_fuzz", "pcm8_mono.wav", riff_wave(fmt_chunk(1, 1, 8000, 8, 1), bytes(range(100, 131))))
    put("Wave_fuzz", "pcm16_stereo.wav",
        riff_wave(fmt_chunk(1, 2, 22050, 16, 4), b"".join(struct.pack("<hh", i * 900, -i * 700) for i in range(16)),
                  extra=b"LIST" + struct.pack("<I", 5) + b"INFOx\0"))
    put("Wave_fuzz", "float32.wav",
        riff_wave(fmt_chunk(3, 1, 11025, 32, 4, b""), b"".join(struct.pack("<f", i / 10.0) for i in range(-5, 6))))
    put("Wave_fuzz", "mulaw.wav", riff_wave(fmt_chunk(7, 1, 8000, 8, 1, b""), bytes(range(0, 256, 9))))
    put("Wave_fuzz", "alaw.wav", riff_wave(fmt_chunk(6, 1, 8000, 8, 1, b""), bytes(range(255, 0, -11))))
    # IMA ADPCM, one mono block of 36 bytes: 65 samples.
    put("Wave_fuzz", "ima_adpcm.wav",
        riff_wave(fmt_chunk(0x11, 1, 8000, 4, 36, struct.pack("<H", 65)),
                  struct.pack("<hBB", 100, 10, 0) + bytes((i * 37) % 256 for i in range(32))))
    # MS ADPCM, one mono block of 32 bytes: 52 samples, the seven standard coefficient pairs.
    coefs = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
    ext = struct.pack("<HH", 52, 7) + b"".join(struct.pack("<hh", a, b) for a, b in coefs)
    put("Wave_fuzz", "ms_adpcm.wav",
        riff_wave(fmt_chunk(2, 1, 8000, 4, 32, ext),
                  struct.pack("<Bhhh", 1, 20, 300, 200) + bytes((i * 53) % 256 for i in range(25))))
    guid_pcm = struct.pack("<IHH", 1, 0, 0x10) + bytes([0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    put("Wave_fuzz", "extensible16.wav",
        riff_wave(fmt_chunk(0xFFFE, 1, 16000, 16, 2, struct.pack("<HI", 16, 4) + guid_pcm),
                  b"".join(struct.pack("<h", i * 1000) for i in range(12))))
    # AIFF and VOC, which the mixer takes as well.
    def ext80(rate):
        e, m = 16383 + 15, rate
        while m < (1 << 15):
            m <<= 1
            e -= 1
        return struct.pack(">HQ", e, m << 48)
    ssnd = struct.pack(">II", 0, 0) + b"".join(struct.pack(">h", i * 500) for i in range(10))
    aiff = b"AIFF" + b"COMM" + struct.pack(">IhIh", 18, 1, 10, 16) + ext80(8000) + b"SSND" + struct.pack(
        ">I", len(ssnd)) + ssnd
    put("Wave_fuzz", "tone.aiff", b"FORM" + struct.pack(">I", len(aiff)) + aiff)
    block = bytes([256 - 125, 0]) + bytes(range(120, 140))
    voc = b"Creative Voice File\x1a" + struct.pack("<HHH", 26, 0x010A, 0x1129) + bytes([1]) + struct.pack(
        "<I", len(block))[:3] + block + b"\0"
    put("Wave_fuzz", "tone.voc", voc)
    put("Wave_fuzz", "truncated.wav", riff_wave(fmt_chunk(1, 1, 8000, 8, 1), bytes(40))[:30])


# ---- music ----

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events):
    body = b"".join(vlq(d) + e for d, e in events)
    return b"MTrk" + struct.pack(">I", len(body)) + body


def smf(fmt, tracks, division=96, header_extra=b""):
    head = b"MThd" + struct.pack(">IHHH", 6 + len(header_extra), fmt, len(tracks), division) + header_extra
    return head + b"".join(tracks)


EOT = bytes([0xFF, 0x2F, 0])


def music():
    notes = [(0, bytes([0xFF, 0x51, 3, 0x07, 0xA1, 0x20])), (0, bytes([0xC0, 19])), (0, bytes([0x90, 60, 100])),
             (48, bytes([64, 90])), (48, bytes([60, 0])), (0, bytes([64, 0])), (0, bytes([0xB0, 7, 100])),
             (96, bytes([0xE0, 0, 64])), (0, EOT)]
    put("Music_fuzz", "format0.mid", smf(0, [track(notes)]))
    conductor = track([(0, bytes([0xFF, 0x03, 4]) + b"Tune"), (0, bytes([0xFF, 0x58, 4, 4, 2, 24, 8])),
                       (0, bytes([0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7])),
                       (200, EOT)])
    bass = track([(0, bytes([0xC1, 33])), (0, bytes([0x91, 36, 80])), (0x81, bytes([0x81, 36, 0])),
                  (0, bytes([0xD1, 50])), (0, bytes([0xA1, 36, 20])), (10, EOT)])
    put("Music_fuzz", "format1.mid", smf(1, [conductor, bass]))
    put("Music_fuzz", "foreign_chunk.mid",
        smf(1, [track([(0, EOT)])])[:14] + b"XFIH" + struct.pack(">I", 3) + b"abc" + track([(5, EOT)]))
    put("Music_fuzz", "format2_vlq.mid", smf(2, [track([(0x0FFFFFFF, bytes([0x92, 1, 2])), (0, EOT)]),
                                                 track([(0x3FFF, EOT)])], division=480))
    put("Music_fuzz", "no_end.mid", smf(0, [track([(0, bytes([0x90, 60, 1]))])]))


# ---- archive ----

def archives():
    tiny = bmp(2, 2, 24, [pad(bytes([1, 2, 3, 4, 5, 6]))] * 2)
    pal = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    mono = bmp(8, 1, 1, [pad(bytes([0x5A]))], palette=pal)

    def zipped(entries, method):
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w", method) as z:
            for name, data in entries:
                info = zipfile.ZipInfo(name, date_time=(2000, 1, 1, 0, 0, 0))
                info.compress_type = method
                z.writestr(info, data)
        return buf.getvalue()

    put("Archive_fuzz", "stored.qda", zipped([("Title.bmp", tiny)], zipfile.ZIP_STORED))
    put("Archive_fuzz", "deflated.qda", zipped([("plane1.bmp", tiny), ("NUMBER.BMP", mono)], zipfile.ZIP_DEFLATED))
    put("Archive_fuzz", "not_a_picture.qda", zipped([("menu/tile.bmp", b"BMnot really")], zipfile.ZIP_DEFLATED))
    put("Archive_fuzz", "empty.qda", b"PK\x05\x06" + bytes(18))


def streams():
    # Raw DEFLATE streams behind the size they give (three bytes, little-endian):
    # stored, fixed and dynamic blocks, long matches, several blocks.
    def raw(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
        c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
        return struct.pack("<I", len(data))[:3] + c.compress(data) + c.flush()

    rows = bytes(range(256)) * 12
    put("Inflate_fuzz", "stored.bin", raw(b"stored bytes " * 20, 0))
    put("Inflate_fuzz", "fixed.bin", raw(b"abcabcabcabd" * 30, 9, zlib.Z_FIXED))
    put("Inflate_fuzz", "dynamic.bin", raw(rows + bytes(3000) + rows[::-1], 9))
    put("Inflate_fuzz", "huffman_only.bin", raw(bytes((i * 7) & 0x3F for i in range(4000)), 9, zlib.Z_HUFFMAN_ONLY))
    put("Inflate_fuzz", "runs.bin", raw(bytes(40000) + b"\xff" * 300, 9, zlib.Z_RLE))
    put("Inflate_fuzz", "empty.bin", raw(b"", 9))
    put("Inflate_fuzz", "stored_short.bin", raw(b"ab", 0))


# ---- options and INI ----

def options():
    game = "[OPTION]\r\nABLEND=0\r\nSeVol=2\r\nBGMVol=0\r\nAutoRec=1\r\nForce60Loop=0\r\nEasyMode=1\r\nRevControl=1\r\n"
    put("Options_fuzz", "as_written.orv", game)
    put("Options_fuzz", "values.orv", "; the player's\r\n[option]\r\n  sevol = $10 \r\nbgmvol=0x7FFFFFFF\r\n"
                                      "ABLEND=-2147483648\r\nForce60Loop=9\r\nFSkipThresh=0\r\nEasyMode=\"1\"\r\n"
                                      "RevControl='0'\r\nNoFrameSkip=1\r\nAutoRec=abc\r\n")
    put("Options_fuzz", "repeated.orv", "[OPTION]\nSeVol=1\nSeVol=3\n\n[Mission]\nName=x=y\n[OPTION]\nBGMVol=4\n"
                                        "[Other\nABLEND=1")
    put("Options_fuzz", "line_ends.orv", b"\xef\xbb\xbf[OPTION]\rSeVol=1\r\n=nokey\r\n[Mission]\r\nAuthor=\x82\xa0\r")


# ---- brief file ----

def briefs():
    put("Brief_fuzz", "two.orv",
        "[TUTO1 基本操縦\r\n#ようこそ、オルヴァンタ航空隊へ。\r\n#上キーで上昇、下キーで降下する。\r\nTUTO1]\r\n"
        "[TEST1 迎撃\r\n#敵の爆撃機が接近中。" + "全機迎撃せよ、" * 8 + "\r\n#以上。\r\nTEST1]\r\n")
    put("Brief_fuzz", "long_lines.orv",
        "[TUTO2 模擬空戦\r\n" + "#" + "A" * 59 + "あ" + "B" * 130 + "\r\n" + "#\r\n" * 110 + "TUTO2]\r\n")
    put("Brief_fuzz", "unclosed.orv", "[TUTO3 爆撃\r\n#end TUTO3]TUTO3\r\n[TUTO3 again\r\n")


# ---- mission files and map strings ----

def missions():
    head = ("[Mission]\r\nName=試験\r\nMessage=#敵を撃て\r\nRank=3\r\nreward=$100\r\nSky=1\r\nMap=海海陸陸港陸陸海\r\n"
            "Capt_Win=勝利\r\nCapt_Lose=敗北\r\nAuthor=作者\r\nDfPlane=P40\r\nPlaneSelectable=1\r\n")
    camps = ("[Camp1]\r\nWinCond=NoEnemyFighter,NoEnemyBomber\r\nEscape=Succeed\r\nWave2_time=30\r\n"
             "Wave1_comment=第一波\r\n[Camp2]\r\nWinCond=NoEnemyFleet,OrCheck\r\nEscape=fail\r\n")
    units = ("[PlayerUnit]\r\nBlock=2\r\nFactor=InitOnBase\r\n"
             "[UnitSet1]\r\nCamp=2\r\nlevel=5\r\nUnitName=B17E\r\nNum=3\r\nwave=2\r\nFactor=NoShot,target\r\n"
             "[UnitSet2]\r\nCamp=2\r\nSetName=minibase\r\nBlock=5\r\nSector=1\r\n"
             "[UnitSet3]\r\nUnitName=Destroyer\r\nFactor=Destination,GoDestined\r\n")
    put("AppendMis_fuzz", "full.apm", head + camps + units)
    put("AppendMis_fuzz", "smallest.apm", "[Mission]\r\nName=Edge\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\n"
                                          "[Camp2]\r\nWinCond=NoEnemyFighter\r\n[PlayerUnit]\r\nBlock=2\r\n")
    put("AppendMis_fuzz", "tanks.apm", "[Mission]\r\nMap=陸陸陸陸陸陸\r\n[Camp1]\r\nWinCond=NoEnemyTank\r\n"
                                       "Escape=Succeed\r\n[Camp2]\r\nWinCond=NoEnemyHead\r\n[PlayerUnit]\r\nBlock=2\r\n"
                                       "[UnitSet1]\r\nUnitName=TroopShip\r\n[UnitSet2]\r\nUnitName=CHIHA\r\nNum=2\r\n"
                                       "Factor=Embark\r\n[UnitSet99]\r\nUnitName=HQ\r\n")
    # The map target reads the first byte's low bit: odd takes the bytes as UTF-8.
    put("Mapreader_fuzz", "cp932.txt", "\x00".encode() + "海海陸陸港岸砂市島陸".encode("cp932"))
    put("Mapreader_fuzz", "utf8.txt", b"\x01" + "海陸陸港陸岸海".encode("utf-8"))
    put("Mapreader_fuzz", "odd.txt", b"\x02" + "陸".encode("cp932") * 3 + b"x\x8a")


# ---- pilot's record ----

def pilots():
    """The target's first byte: even, it adds the check line itself; odd, the file is taken as it is."""
    body = ("[Record]\r\nVersion=1\r\n[Pilot1]\r\nName=隼\r\nCredits=1200\r\nFlown=4\r\nWon=3\r\n"
            "SoloKills=5\r\nSharedKills=2\r\nLost=1\r\nM900_Attempts=2\r\nM900_Wins=1\r\nM900_Best=800\r\n"
            "M901_Attempts=1\r\nM901_Wins=1\r\nM901_Best=400\r\n[Pilot3]\r\nName=Ace\r\nCredits=$7FFFFFFF\r\n"
            "M912_Attempts=1\r\nM912_Wins=0\r\nM912_Best=-5\r\n").encode("cp932")
    whole = body + b"[Check]\r\nSum=%08X\r\n" % zlib.crc32(body)
    put("Pilot_fuzz", "checked_here.orv", b"\x00" + body)
    put("Pilot_fuzz", "whole.orv", b"\x01" + whole)
    put("Pilot_fuzz", "bad_sum.orv", b"\x01" + whole.replace(b"Credits=1200", b"Credits=1201"))
    put("Pilot_fuzz", "version2.orv", b"\x00" + body.replace(b"Version=1", b"Version=2"))


def main():
    for make in (pictures, waves, music, archives, streams, options, briefs, missions, pilots):
        make()
    total = 0
    for t in sorted(os.listdir(ROOT)):
        size = sum(os.path.getsize(os.path.join(ROOT, t, f)) for f in os.listdir(os.path.join(ROOT, t)))
        total += size
        print(f"{t}: {len(os.listdir(os.path.join(ROOT, t)))} seeds, {size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
