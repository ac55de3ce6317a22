#!/usr/bin/env python3
"""Writes the small video files the video player's tests open, under tests/data/:

    video_3s.mp4         160x90, 10 frames a second, 3 seconds, a test pattern (with sound)
    video_truncated.mp4  the first half of video_3s.mp4, as a cut-off download leaves it
    video_garbage.mp4    an MP4 file type box followed by noise
    video_huge.mp4       a video whose picture (2048x64) is wider than the player accepts
    video_text.mp4       a text file with a video's name
    video_empty.mp4      no bytes at all

and the first three again as the seeds of the video decoder's fuzz target
(tests/fuzz/seeds/VideoDecodeFuzz/).

    tools/make_video_fixtures.py

Needs ffmpeg with libx264 on the PATH. The noise comes from a fixed seed, so reruns write the same
bytes.
"""

import os
import random
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "data")
SEEDS = os.path.join(ROOT, "tests", "fuzz", "seeds", "VideoDecodeFuzz")
BITEXACT = ["-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1"]


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", *args], check=True)


def main():
    good = os.path.join(DATA, "video_3s.mp4")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=160x90:rate=10:duration=3", "-f", "lavfi", "-i",
           "sine=frequency=440:duration=3", "-c:v", "libx264", "-preset", "veryslow", "-crf", "30",
           "-pix_fmt", "yuv420p", "-g", "10", "-x264-params", "threads=1", "-c:a", "aac", "-b:a", "24k",
           "-movflags", "+faststart", "-shortest", *BITEXACT, good)
    with open(good, "rb") as f:
        data = f.read()
    with open(os.path.join(DATA, "video_truncated.mp4"), "wb") as f:
        f.write(data[: len(data) // 2])
    noise = random.Random(21)
    with open(os.path.join(DATA, "video_garbage.mp4"), "wb") as f:
        f.write(data[:32] + bytes(noise.randrange(256) for _ in range(4096)))
    ffmpeg("-f", "lavfi", "-i", "color=c=red:size=2048x64:rate=1:duration=1", "-c:v", "libx264", "-preset",
           "ultrafast", "-pix_fmt", "yuv420p", "-x264-params", "threads=1", *BITEXACT,
           os.path.join(DATA, "video_huge.mp4"))
    with open(os.path.join(DATA, "video_text.mp4"), "w") as f:
        f.write("This is not a video.\n")
    open(os.path.join(DATA, "video_empty.mp4"), "wb").close()
    os.makedirs(SEEDS, exist_ok=True)
    for name in ("video_3s.mp4", "video_truncated.mp4", "video_garbage.mp4"):
        shutil.copyfile(os.path.join(DATA, name), os.path.join(SEEDS, name))


if __name__ == "__main__":
    main()
