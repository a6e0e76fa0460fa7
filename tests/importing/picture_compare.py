#!/usr/bin/env python3
"""Compares the picture of an imported DXF drawing with ezdxf's own drawing
of the same file.

    picture_compare.py --tessarine EXE --work DIR [--keep]

For each DXF file made by tests/data/make_dxf.py (only lines and curves: the
other renderer draws text in a system font and fills solids), the file is
imported, the drawing exported as a PNG, and ezdxf's drawing add-on draws
the file through matplotlib. Shapes are compared, not colours: each picture
becomes a mask of lit pixels, cropped to the box of its lit pixels and
brought to a common size; then nearly every lit pixel of each must lie
within two pixels of a lit pixel of the other. Exit code 77 when ezdxf's
drawing add-on or matplotlib is missing.
"""
import argparse
import os
import subprocess
import sys

try:
    import numpy as np
    import matplotlib
    matplotlib.use('agg')
    import matplotlib.pyplot as plt
    import ezdxf
    from ezdxf import bbox
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.config import Configuration, LinePolicy
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties
except ImportError as e:
    print(f'skipped: {e}')
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_DXF = os.path.join(HERE, '..', 'data', 'make_dxf.py')
SIZE = 800           # the exported picture is SIZE x SIZE
REACH = 2            # pixels a lit pixel may lie from the other picture's
NEEDED = 0.98        # share of lit pixels that must be matched, each way
CASES = [('plan', 'R2018'), ('plan', 'R12'), ('parts', 'R2018')]


def lit_box(mask):
    rows = np.flatnonzero(mask.any(axis=1))
    cols = np.flatnonzero(mask.any(axis=0))
    return mask[rows[0]:rows[-1] + 1, cols[0]:cols[-1] + 1]


def resized(mask, shape):
    """Nearest-pixel resampling of a mask to shape (rows, columns)."""
    rows = ((np.arange(shape[0]) + 0.5) * mask.shape[0] / shape[0]).astype(int)
    cols = ((np.arange(shape[1]) + 0.5) * mask.shape[1] / shape[1]).astype(int)
    return mask[rows][:, cols]


def dilated(mask, reach):
    """A mask grown by reach pixels in each direction (a square)."""
    padded = np.pad(mask, reach)
    out = np.zeros_like(mask)
    for dy in range(2 * reach + 1):
        for dx in range(2 * reach + 1):
            out |= padded[dy:dy + mask.shape[0], dx:dx + mask.shape[1]]
    return out


def matched_share(a, b):
    """Share of lit pixels of a within reach of a lit pixel of b."""
    return float((a & dilated(b, REACH)).sum()) / max(1, int(a.sum()))


def exported_mask(png):
    """Lit pixels of the exported picture: every colour but its background,
    which is the commonest one."""
    rgb = (plt.imread(png)[:, :, :3] * 255).round().astype(np.int32)
    key = (rgb[:, :, 0] << 16) | (rgb[:, :, 1] << 8) | rgb[:, :, 2]
    values, counts = np.unique(key, return_counts=True)
    return key != values[counts.argmax()]


def ezdxf_mask(dxf_path, box_shape, png):
    """ezdxf's drawing of the model space on white, its extents fitted to
    box_shape pixels (the size of the exported picture's lit box) so that
    lines have about the same width in both; lit is what differs clearly
    from white (smoothed edges of a line count when at least half lit)."""
    doc = ezdxf.readfile(dxf_path)
    msp = doc.modelspace()
    ext = bbox.extents(msp, flatten=0.01)
    (x0, y0), (x1, y1) = ext.extmin.vec2, ext.extmax.vec2
    rows, cols = box_shape
    margin = 20
    fig = plt.figure(figsize=((cols + 2 * margin) / 100, (rows + 2 * margin) / 100), dpi=100)
    ax = fig.add_axes((0, 0, 1, 1))
    props = LayoutProperties.from_layout(msp)
    props.set_colors('#ffffff')
    # Lines one pixel wide: with no minimum given the back end takes a pixel.
    config = Configuration.defaults().with_changes(line_policy=LinePolicy.SOLID, min_lineweight=None,
                                                   lineweight_scaling=0.0)
    Frontend(RenderContext(doc), MatplotlibBackend(ax, adjust_figure=False), config).draw_layout(
        msp, finalize=True, layout_properties=props)
    sx, sy = (x1 - x0) / (cols - 1), (y1 - y0) / (rows - 1)
    ax.set_xlim(x0 - (margin + 0.5) * sx, x1 + (margin + 0.5) * sx)
    ax.set_ylim(y0 - (margin + 0.5) * sy, y1 + (margin + 0.5) * sy)
    fig.savefig(png, dpi=100, facecolor='#ffffff')
    plt.close(fig)
    rgb = plt.imread(png)[:, :, :3]
    return np.abs(rgb - 1.0).max(axis=2) > 0.5


def run(*args, cwd):
    result = subprocess.run(list(args), cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f'{" ".join(args)}: exit {result.returncode}\n{result.stdout}{result.stderr}')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--tessarine', required=True)
    ap.add_argument('--work', required=True)
    opts = ap.parse_args()
    exe = os.path.abspath(opts.tessarine)
    os.makedirs(opts.work, exist_ok=True)
    failed = False
    for kind, version in CASES:
        name = f'{kind}_{version}'.lower()
        dxf_path = os.path.join(opts.work, name + '.dxf')
        drawing = name.upper() + '.gvf'
        for old in (drawing, name.upper() + '.lyr'):
            if os.path.exists(os.path.join(opts.work, old)):
                os.remove(os.path.join(opts.work, old))
        run(sys.executable, MAKE_DXF, kind, version, dxf_path, cwd=opts.work)
        run(exe, '--import', dxf_path, '--out', drawing, cwd=opts.work)
        run(exe, '--export', drawing, '--format', 'png', '--size', f'{SIZE}x{SIZE}',
            '--out', name + '_tessarine.png', cwd=opts.work)
        ours = lit_box(exported_mask(os.path.join(opts.work, name + '_tessarine.png')))
        theirs = resized(lit_box(ezdxf_mask(dxf_path, ours.shape, os.path.join(opts.work, name + '_ezdxf.png'))),
                         ours.shape)
        ours_in_theirs, theirs_in_ours = matched_share(ours, theirs), matched_share(theirs, ours)
        ok = ours_in_theirs >= NEEDED and theirs_in_ours >= NEEDED
        failed |= not ok
        print(f'{name}: box {ours.shape[1]}x{ours.shape[0]}, lit {int(ours.sum())}/{int(theirs.sum())}, '
              f'exported within ezdxf {ours_in_theirs:.4f}, ezdxf within exported {theirs_in_ours:.4f}'
              f'{"" if ok else "  FAILED"}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
