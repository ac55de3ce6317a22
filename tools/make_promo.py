#!/usr/bin/env python3
"""Writes the bundled promotion configuration under assets/promo/: config.json (the offline
defaults used before the first fetch, and the file fetched when no configuration address is
set), the promoted apps' trailers (videos/*.mp4: 640x360, 30 frames a second, 8 seconds, with a
short tune) and their icons (icons/*.jpg), and the two sound icons of the backup interstitial.

    tools/make_promo.py

Needs ffmpeg with libx264 on the PATH. The video and icon addresses in config.json are relative;
the app resolves them against the configuration's own address, so the same file works from
file:// and from a web server. The ad unit ids are the ad network's published sample ids and the
mediation key is a test key: the bundled file never serves real ads.
"""

import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROMO = os.path.join(ROOT, "assets", "promo")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Each promoted app: display name (also the first part of its cache file names), colours, and
# its videos as (file stem, cache name, caption).
APPS = [
    {
        "id": "qp-101",
        "appname": "Quillet Pixel Farm",
        "package": "com.quillet.pixelfarm",
        "ios": "6400000101",
        "icon": ("pixelfarm", "0x4caf50", "0xffeb3b"),
        "letter": "F",
        "videos": [
            ("pixelfarm", "_trailer", {"title": "PIXEL FARM", "taglines": ["Plant. Grow. Harvest.", "Build the farm of your dreams"],
                                       "backdrop": "life", "colours": ("0xffeb3b", "0x2e7d32"), "hue": 90,
                                       "notes": [392, 494, 587, 784]}),
            ("pixelfarm_harvest", "_harvest", {"title": "HARVEST TIME!", "taglines": ["Bigger crops every day", "Trade with your friends"],
                                               "backdrop": "gradients", "colours": ("0x8bc34a", "0xff9800"), "hue": 60,
                                               "notes": [440, 554, 659, 880]}),
        ],
    },
    {
        "id": "qp-102",
        "appname": "Quillet Block Racer",
        "package": "com.quillet.blockracer",
        "ios": "6400000102",
        "icon": ("blockracer", "0xe53935", "0x212121"),
        "letter": "R",
        "videos": [
            ("blockracer", "_trailer", {"title": "BLOCK RACER", "taglines": ["Drift through blocky cities", "Race 50 tracks, beat the clock"],
                                        "backdrop": "mandelbrot", "colours": ("0xff5252", "0x212121"), "hue": 0,
                                        "notes": [330, 330, 494, 659, 587, 494], "crf": 38}),
        ],
    },
    {
        "id": "qp-103",
        "appname": "Quillet Skin Studio",
        "package": "com.quillet.skinstudio",
        "ios": "6400000103",
        "icon": ("skinstudio", "0x3949ab", "0xff80ab"),
        "letter": "S",
        "videos": [
            ("skinstudio", "_trailer", {"title": "SKIN STUDIO", "taglines": ["Paint skins pixel by pixel", "Share them with the world"],
                                        "backdrop": "gradients", "colours": ("0xff80ab", "0x3949ab"), "hue": 230,
                                        "notes": [523, 659, 784, 1047]}),
            ("skinstudio_tour", "_tour", {"title": "TAKE THE TOUR", "taglines": ["Hundreds of colours", "Try every look in 3D"],
                                          "backdrop": "cellauto", "colours": ("0x80deea", "0x311b92"), "hue": 200,
                                          "notes": [587, 698, 880, 698]}),
        ],
    },
]

SAMPLE_APP_ID = "ca-app-pub-3940256099942544~3347511713"
SAMPLE_UNITS = {
    "AdmobBID": ["ca-app-pub-3940256099942544/6300978111"],
    "AdmobInID": ["ca-app-pub-3940256099942544/1033173712"],
    "AdmobReID": ["ca-app-pub-3940256099942544/5224354917"],
    "AdmobOpenID": ["ca-app-pub-3940256099942544/9257395921"],
    "AdmobNativeID": ["ca-app-pub-3940256099942544/2247696110"],
}

# Byte-stable output: no encoder tags, no timestamps, one thread.
BITEXACT = ["-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1"]


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", *args], check=True)


FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# The trailers: 640x360, 30 frames a second, 8 seconds: an animated backdrop of the app's colour,
# blocks that move like game pieces, the title sliding in, two taglines, and an end card with the
# call to action. A short tune of sine notes is the sound track.
WIDTH, HEIGHT, RATE, LENGTH = 640, 360, 30, 8

BACKDROPS = {
    "life": "life=s=160x90:r={rate}:seed=7:ratio=0.12:mold=8:life_color={a}:death_color={b}:mold_color={b},scale=640:360:flags=neighbor",
    "cellauto": "cellauto=s=160x90:r={rate}:rule=110:seed=11:random_fill_ratio=0.3,scale=640:360:flags=neighbor,colorkey=black:0.1,format=rgba[c];color=c={b}:s=640x360:r={rate}[bg];[bg][c]overlay,colorchannelmixer=rr=1",
    "gradients": "gradients=s=640x360:r={rate}:seed=3:c0={a}:c1={b}:c2=0x101820:n=3:speed=0.03",
    "mandelbrot": "mandelbrot=s=320x180:r={rate}:end_scale=0.02:end_pts=600,scale=640:360,hue=h={hue}",
}


def escape(text):
    return text.replace("\\", "\\\\").replace("'", "\\'").replace(":", "\\:").replace("!", "\\!")


def text(body, size, x, y, enable, font=FONT, colour="white", box=False):
    boxing = ":box=1:boxcolor=black@0.45:boxborderw=12" if box else ""
    return (
        f"drawtext=fontfile={font}:text='{escape(body)}':fontsize={size}:fontcolor={colour}:"
        f"borderw=3:bordercolor=black@0.8:x={x}:y={y}:enable='{enable}'{boxing}"
    )


def make_video(path, video):
    backdrop = BACKDROPS[video["backdrop"]].format(rate=RATE, a=video["colours"][0], b=video["colours"][1],
                                                   hue=video["hue"])
    a, b = video["colours"]
    pieces = []
    # Three blocks that hop across the screen like game pieces.
    for n, (size, colour, speed, phase) in enumerate([(56, a, 170, 0.0), (40, "white", 240, 1.7), (72, b, 120, 3.1)]):
        pieces.append(f"color=c={colour}:s={size}x{size}:r={RATE}[p{n}]")
    chain = f"{backdrop}[bg0]"
    layers = ["[bg0]"]
    graph = [chain] + pieces
    last = "bg0"
    for n, (size, speed, phase) in enumerate([(56, 170, 0.0), (40, 240, 1.7), (72, 120, 3.1)]):
        x = f"mod(t*{speed}+{int(phase * 100)}\\,W+w)-w"
        y = f"H*0.62-abs(sin(t*3+{phase}))*{90 + 20 * n}"
        graph.append(f"[{last}][p{n}]overlay=x='{x}':y='{y}':shortest=1[o{n}]")
        last = f"o{n}"
    title, taglines, name = video["title"], video["taglines"], video["appname"]
    draw = [
        # Title slides in from the left, then rests in the upper third.
        text(title, 58, "min((w-text_w)/2\\,-text_w+t*900)", "h*0.14", "lt(t,6)"),
        text(taglines[0], 30, "(w-text_w)/2", "h*0.36", "between(t,1.6,3.6)", FONT_REGULAR, box=True),
        text(taglines[1], 30, "(w-text_w)/2", "h*0.36", "between(t,3.8,5.8)", FONT_REGULAR, box=True),
        # The end card.
        f"drawbox=x=0:y=0:w=iw:h=ih:color=0x0b0e14@0.82:t=fill:enable='gte(t,6)'",
        text(name, 40, "(w-text_w)/2", "h*0.30", "gte(t,6)", colour=a),
        text("Free on Google Play", 28, "(w-text_w)/2", "h*0.50", "gte(t,6)", FONT_REGULAR),
        text("PLAY NOW", 34, "(w-text_w)/2", "h*0.68", "gte(t,6.4)", colour="0x111111", box=False).replace(
            "borderw=3:bordercolor=black@0.8", "borderw=0:box=1:boxcolor=white:boxborderw=14"),
    ]
    graph.append(f"[{last}]" + ",".join(draw) + ",format=yuv420p[v]")
    notes = video["notes"]
    tune = "+".join(
        f"0.25*sin(2*PI*{f}*t)*between(mod(t\\,{len(notes) * 0.25}),{i * 0.25},{i * 0.25 + 0.2})"
        for i, f in enumerate(notes)
    )
    graph.append(f"aevalsrc='{tune}':s=44100:d={LENGTH}[a]")
    ffmpeg(
        "-filter_complex", ";".join(graph), "-map", "[v]", "-map", "[a]", "-t", str(LENGTH),
        "-c:v", "libx264", "-preset", "slow", "-crf", str(video.get("crf", 30)), "-g", "60",
        "-x264-params", "threads=1", "-c:a", "aac", "-b:a", "48k", "-movflags", "+faststart",
        *BITEXACT, path,
    )


def make_icon(path, background, accent, letter):
    draw = (
        f"drawbox=x=0:y=0:w=iw:h=ih:color={background}:t=fill,"
        f"drawbox=x=16:y=16:w=224:h=224:color={accent}@0.35:t=fill,"
        f"drawbox=x=40:y=40:w=176:h=176:color={accent}:t=8,"
        f"drawtext=fontfile={FONT}:text='{letter}':fontsize=130:fontcolor=white:borderw=5:bordercolor=black@0.6:"
        "x=(w-text_w)/2:y=(h-text_h)/2"
    )
    ffmpeg("-f", "lavfi", "-i", f"color=c={background}:size=256x256", "-vf", draw, "-frames:v", "1", "-q:v", "3",
           *BITEXACT, path)


ICONS = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"


def make_sound_icon(path, glyph):
    """The backup interstitial's mute button: a white speaker glyph on transparency."""
    ffmpeg(
        "-f", "lavfi", "-i", "color=c=black@0.0:size=64x64,format=rgba",
        "-vf", f"drawtext=fontfile={ICONS}:text='{glyph}':fontsize=48:fontcolor=white:x=(w-text_w)/2:y=(h-text_h)/2",
        "-frames:v", "1", *BITEXACT, path,
    )


def config():
    data = []
    for app in APPS:
        stem = app["icon"][0]
        data.append(
            {
                "id": app["id"],
                "appname": app["appname"],
                "Aappstoreid": "https://play.google.com/store/apps/details?id=" + app["package"],
                "Iappstoreid": "https://apps.apple.com/app/id" + app["ios"],
                "appiconurl": {"url": f"icons/{stem}.jpg", "name": "_icon"},
                "appvideourl": [{"url": f"videos/{file}.mp4", "name": name} for file, name, _ in app["videos"]],
            }
        )
    return {
        "jsonversion": 1.0,
        "minversionforceupdate": "1.0",
        "ad_Start_Level": 4,
        "rate_Us_level": 3,
        "display_Admob_intrestitial_Probablity": 0.5,
        "display_Admob_reward_Probablity": 0.5,
        "display_Admob_intrestitial": 1,
        "display_Admob_reward": 1,
        "display_Admob_appopen": 1,
        "display_Admob_banner": 1,
        "display_IS_banner_ads": 1,
        "display_IS_interstitial_ads": 1,
        "display_IS_reward_ads": 1,
        "display_interstitial_reloadtime": 40,
        "display_kvinterstitial": 1,
        "display_direct_review": 0,
        "display_crosspromovideoBox_ads": 1,
        "display_crosspromonativebanner_ads": 1,
        "display_crosspromobannercollection_ads": 1,
        "display_forceupdate": 0,
        "feedbackmail": "support@quillet.example",
        "moreappurl": "https://quillet.example/apps",
        "PrivacyPolicy": "https://quillet.example/privacy",
        "ISAppKey": "TEST-APP-KEY-0000",
        "AdmobAppKey": SAMPLE_APP_ID,
        "ExtraURL": "",
        "tutorial_url": "https://quillet.example/dorvane/how-to",
        "IntrestitialAdsStartLevel": 5,
        "RateAppLevel": [3, 6, 9],
        "BundleId": "com.quillet.dorvane",
        "appStoreID": "6400000100",
        **SAMPLE_UNITS,
        "data": data,
    }


def main():
    if shutil.which("ffmpeg") is None:
        sys.exit("make_promo.py needs ffmpeg on the PATH")
    for sub in ("videos", "icons"):
        os.makedirs(os.path.join(PROMO, sub), exist_ok=True)
    for app in APPS:
        for file, _, video in app["videos"]:
            make_video(os.path.join(PROMO, "videos", file + ".mp4"), {**video, "appname": app["appname"]})
        stem, background, accent = app["icon"]
        make_icon(os.path.join(PROMO, "icons", stem + ".jpg"), background, accent, app["letter"])
    make_sound_icon(os.path.join(PROMO, "icons", "sound_on.png"), "\uf028")
    make_sound_icon(os.path.join(PROMO, "icons", "sound_off.png"), "\uf026")
    with open(os.path.join(PROMO, "config.json"), "w", encoding="utf-8") as out:
        json.dump(config(), out, indent=2)
        out.write("\n")
    total = 0
    for folder, _, files in os.walk(PROMO):
        total += sum(os.path.getsize(os.path.join(folder, name)) for name in files)
    print(f"assets/promo: {total} bytes")


if __name__ == "__main__":
    main()
