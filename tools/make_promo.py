#!/usr/bin/env python3
"""Writes the bundled promotion configuration under assets/promo/: config.json (the offline
defaults used before the first fetch, and the file fetched when no configuration address is
set), the promoted apps' short videos (videos/*.mp4) and their icons (icons/*.jpg).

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
        "videos": [("pixelfarm", "_trailer", "Pixel Farm"), ("pixelfarm_harvest", "_harvest", "Harvest!")],
        "hue": 90,
    },
    {
        "id": "qp-102",
        "appname": "Quillet Block Racer",
        "package": "com.quillet.blockracer",
        "ios": "6400000102",
        "icon": ("blockracer", "0xe53935", "0x212121"),
        "videos": [("blockracer", "_trailer", "Block Racer")],
        "hue": 0,
    },
    {
        "id": "qp-103",
        "appname": "Quillet Skin Studio",
        "package": "com.quillet.skinstudio",
        "ios": "6400000103",
        "icon": ("skinstudio", "0x3949ab", "0xff80ab"),
        "videos": [("skinstudio", "_trailer", "Skin Studio"), ("skinstudio_tour", "_tour", "Tour")],
        "hue": 230,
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


def caption(text, size):
    if not os.path.exists(FONT):
        return ""
    return (
        f",drawtext=fontfile={FONT}:text='{text}':fontsize={size}:fontcolor=white:"
        "borderw=2:bordercolor=black:x=(w-text_w)/2:y=h-text_h-6"
    )


def make_video(path, hue, text):
    ffmpeg(
        "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=15:duration=2",
        "-vf", f"hue=h={hue}" + caption(text, 14),
        "-c:v", "libx264", "-preset", "veryslow", "-crf", "32", "-pix_fmt", "yuv420p",
        "-x264-params", "threads=1", "-an", "-movflags", "+faststart", *BITEXACT, path,
    )


def make_icon(path, background, accent):
    ffmpeg(
        "-f", "lavfi", "-i", f"color=c={background}:size=64x64",
        "-vf", f"drawbox=x=14:y=14:w=36:h=36:color={accent}:t=fill,drawbox=x=24:y=24:w=16:h=16:color=white:t=fill",
        "-frames:v", "1", "-q:v", "4", *BITEXACT, path,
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
        for file, _, text in app["videos"]:
            make_video(os.path.join(PROMO, "videos", file + ".mp4"), app["hue"], text)
        stem, background, accent = app["icon"]
        make_icon(os.path.join(PROMO, "icons", stem + ".jpg"), background, accent)
    with open(os.path.join(PROMO, "config.json"), "w", encoding="utf-8") as out:
        json.dump(config(), out, indent=2)
        out.write("\n")
    total = 0
    for folder, _, files in os.walk(PROMO):
        total += sum(os.path.getsize(os.path.join(folder, name)) for name in files)
    print(f"assets/promo: {total} bytes")


if __name__ == "__main__":
    main()
