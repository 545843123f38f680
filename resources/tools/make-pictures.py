#!/usr/bin/env python3
"""Draws Kova's own pictures with ImageMagick and writes them as C++-ready XPM files:
resources/StartUp.xpm (the 293 x 271 splash picture) and resources/KovaIcon.xpm (the 32 x 32
"KOVA" icon); and the same icon drawn afresh at each size of the desktop's icon theme as
resources/icons/kova-<size>.png, which `cmake --install` puts into the hicolor theme; and at
the same sizes the icon of Kova network files, resources/icons/application-x-kova-network-<size>.png:
the program's icon with the top right corner of a page folded down.
The splash shows the version of the project in CMakeLists.txt (redraw after changing it; the
tests check the splash picture's first line for it).
Run from anywhere: resources/tools/make-pictures.py (needs `convert`)."""

import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
FONT_BOLD = "DejaVu-Sans-Bold"
FONT = "DejaVu-Sans"

# A small layered network: x of each layer and the y of its nodes.
SPLASH_LAYERS = [
    (58, [38, 78, 118, 158]),
    (146, [28, 63, 98, 133, 168]),
    (234, [78, 118]),
]
NODE_COLOURS = ["#5fd3c4", "#f2b84b", "#f07a5a"]


def project_version():
    """The VERSION of the project() line in CMakeLists.txt."""
    with open(os.path.join(os.path.dirname(RESOURCES), "CMakeLists.txt")) as f:
        return re.search(r"project\(Kova VERSION ([0-9.]+)", f.read()).group(1)


VERSION = project_version()


def network_draws(layers, radius, line_colour, line_width, ring):
    draws = [f"stroke {line_colour} stroke-width {line_width} fill none"]
    for (x0, ys0), (x1, ys1) in zip(layers, layers[1:]):
        for y0 in ys0:
            for y1 in ys1:
                draws.append(f"line {x0},{y0} {x1},{y1}")
    for (x, ys), colour in zip(layers, NODE_COLOURS):
        draws.append(f"stroke {ring} stroke-width {max(1, line_width)} fill {colour}")
        for y in ys:
            draws.append(f"circle {x},{y} {x + radius},{y}")
    return draws


def to_cxx_xpm(xpm_path, name, out_path):
    """Rewrites ImageMagick's XPM as a const array named `name` (valid C++)."""
    with open(xpm_path) as f:
        text = f.read()
    text = re.sub(r"static (const )?char \*\w+\[\]", f"static const char* const {name}[]", text)
    text = text.replace("/* XPM */\n",
                        f"/* XPM: drawn by resources/tools/make-pictures.py for Kova {VERSION} */\n")
    with open(out_path, "w") as f:
        f.write(text)


def render(width, height, background, draws, texts, colours, out_name, array_name):
    with tempfile.TemporaryDirectory() as tmp:
        xpm = os.path.join(tmp, "picture.xpm")
        cmd = ["convert", "-size", f"{width}x{height}", background]
        for d in draws:
            if d.startswith("stroke"):
                stroke, colour, _, sw, _, fill = d.split()
                cmd += ["-stroke", colour, "-strokewidth", sw, "-fill", fill]
            else:
                cmd += ["-draw", d]
        for font, size, colour, y, text in texts:
            cmd += ["-stroke", "none", "-fill", colour, "-font", font, "-pointsize", str(size),
                    "-gravity", "north", "-annotate", f"+0+{y}", text, "-gravity", "northwest"]
        cmd += ["+dither", "-colors", str(colours), "-depth", "8", xpm]
        subprocess.run(cmd, check=True)
        to_cxx_xpm(xpm, array_name, os.path.join(RESOURCES, out_name))


# The icon is designed on a 32 x 32 grid; the theme sizes are drawn from that design scaled.
ICON_LAYERS = [(6, [7, 16, 25]), (16, [11, 21]), (26, [16])]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def icon_png(size, out_path):
    k = size / 32
    layers = [(x * k, [y * k for y in ys]) for x, ys in ICON_LAYERS]
    cmd = ["convert", "-size", f"{size}x{size}", "xc:#1d3c6e"]
    for d in network_draws(layers, 3 * k, "#9fc4ff", max(1, round(k)), "#0b1830"):
        if d.startswith("stroke"):
            _, colour, _, sw, _, fill = d.split()
            cmd += ["-stroke", colour, "-strokewidth", sw, "-fill", fill]
        else:
            cmd += ["-draw", d]
    cmd += ["-strip", "PNG32:" + out_path]
    subprocess.run(cmd, check=True)


def document_png(size, out_path):
    """The icon with its top right corner folded down like a page's: the corner square of a
    quarter of the side is cut away above its diagonal and a lighter flap drawn below it."""
    c = max(4, round(size / 4))
    with tempfile.TemporaryDirectory() as tmp:
        icon = os.path.join(tmp, "icon.png")
        icon_png(size, icon)
        cut = f"polygon {size - c},0 {size},0 {size},{c}"
        flap = f"polygon {size - c},0 {size - c},{c} {size},{c}"
        cmd = ["convert", icon,
               "(", "-size", f"{size}x{size}", "xc:white", "-fill", "black", "-draw", cut, ")",
               "-alpha", "off", "-compose", "CopyOpacity", "-composite", "-compose", "Over",
               "-stroke", "#0b1830", "-strokewidth", str(max(1, round(size / 32))),
               "-fill", "#d6e4ff", "-draw", flap, "-strip", "PNG32:" + out_path]
        subprocess.run(cmd, check=True)


def main():
    render(293, 271, "gradient:#10223f-#244a82",
           network_draws(SPLASH_LAYERS, 9, "#9fc4ff", 1, "#0b1830"),
           [(FONT_BOLD, 40, "#ffffff", 186, "Kova"),
            (FONT, 12, "#d6e4ff", 234, "Neural Network Modeling"),
            (FONT, 10, "#9fb6dc", 252, f"Version {VERSION}")],
           80, "StartUp.xpm", "StartUp_xpm")
    render(32, 32, "xc:#1d3c6e",
           network_draws(ICON_LAYERS, 3, "#9fc4ff", 1, "#0b1830"),
           [], 32, "KovaIcon.xpm", "KovaIcon_xpm")
    os.makedirs(os.path.join(RESOURCES, "icons"), exist_ok=True)
    for size in ICON_SIZES:
        icon_png(size, os.path.join(RESOURCES, "icons", f"kova-{size}.png"))
        document_png(size, os.path.join(RESOURCES, "icons",
                                        f"application-x-kova-network-{size}.png"))


if __name__ == "__main__":
    main()
