#!/usr/bin/python3
"""The web page in headless Chromium, against the desktop program.

    page_test.py CASE --web DIR --tessarine EXE --source DIR

CASE is one of
  quickstart  the README quick start played in the page (?script=) and headless:
              every screenshot of the page's screen and of its canvas equals
              the headless program's pixel for pixel
  reload      keys typed into the page create a drawing; after a reload of
              the page the drawing and its records are still in drive C:
  svg         a drawing uploaded through the page's file chooser is exported
              as SVG in the page (?export=); xmllint accepts it and it equals
              the desktop program's export

Builds nothing: DIR is a web build (build-web/web). Exits 77 (skipped) when
there is no web build.
"""
import argparse
import base64
import functools
import http.server
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77


def decode_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, f'unexpected PNG form {header}'
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Page:
    """A served folder holding the web build and the test's files, and a
    headless Chromium with a profile of its own (an empty IndexedDB)."""

    def __init__(self, web, work):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        self.root = work / 'served'
        self.root.mkdir()
        for f in web.iterdir():
            (self.root / f.name).symlink_to(f.resolve())
        handler = functools.partial(Quiet, directory=str(self.root))
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/index.html'
        options = Options()
        for a in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                  '--window-size=1400,1100', '--force-device-scale-factor=1', f'--user-data-dir={work / "profile"}'):
            options.add_argument(a)
        options.add_experimental_option('prefs', {'download.default_directory': str(work / 'downloads')})
        self.driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)

    def close(self):
        self.driver.quit()
        self.server.shutdown()

    def open(self, query=''):
        self.driver.get(self.url + query)
        self.wait_for('return typeof FS != "undefined" && Module.calledRun === true')

    def wait_for(self, condition, seconds=120):
        end = time.time() + seconds
        while time.time() < end:
            value = self.driver.execute_script(condition)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError(f'timed out waiting for: {condition}')

    def wait_exit(self, seconds=300):
        end = time.time() + seconds
        while time.time() < end:
            code = self.driver.execute_script('return window.tessExitCode')
            if code is not None:
                return code
            time.sleep(0.05)
        raise AssertionError('the program did not end in the page')

    def read(self, path):
        data = self.driver.execute_script(
            'const b = FS.readFile(arguments[0]); let s = "";'
            'for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));'
            'return btoa(s);', path)
        return base64.b64decode(data)

    def exists(self, path):
        return self.driver.execute_script('try { FS.stat(arguments[0]); return true; } catch (e) { return false; }', path)


def headless_run(args, directory, script, samples):
    for f in samples:
        shutil.copy(f, directory)
    run = subprocess.run([args.tessarine, '--headless', '--script', script], cwd=directory,
                         capture_output=True, text=True, timeout=300)
    return run.returncode


def samples_of(args):
    data = pathlib.Path(args.tessarine).parent / 'data'
    return sorted(p for d in ('fonts', 'plotters', 'printers') for p in (data / d).iterdir() if p.is_file())


def press(page, *keys, pause=0.3):
    """Types keys into the page through the browser, then lets it work."""
    from selenium.webdriver.common.action_chains import ActionChains
    for k in keys:
        ActionChains(page.driver).send_keys(k).perform()
        time.sleep(0.05)
    time.sleep(pause)


def first_start(page):
    """A key at the sign-on box, the VGA mode, a key at the sign-on box of
    the restart: the menu bar of a first start."""
    from selenium.webdriver.common.keys import Keys
    press(page, Keys.ENTER, pause=1)
    press(page, Keys.DOWN, Keys.DOWN, Keys.ENTER, pause=2)
    press(page, Keys.ENTER, pause=1)


def case_quickstart(args, page, work):
    script = (pathlib.Path(args.source) / 'docs/quickstart/quickstart.tss').read_text()
    shots = [line.split()[1] for line in script.splitlines() if line.startswith('shot ')]
    assert shots, 'the quick start takes no screenshots'
    # The page plays the same script, and after every screenshot of the
    # screen takes one of the canvas as the page shows it: 1280 x 960 CSS
    # pixels, the screen doubled.
    page_script = ''.join(line + '\n' + (f'wshot canvas-{line.split()[1]}\n' if line.startswith('shot ') else '')
                          for line in script.splitlines())
    (page.root / 'quickstart.tss').write_text(page_script)
    native = work / 'native'
    native.mkdir()
    assert headless_run(args, native, str(pathlib.Path(args.source) / 'docs/quickstart/quickstart.tss'),
                        samples_of(args)) == 0
    page.open('?script=quickstart.tss&samples=1&size=1280x960')
    code = page.wait_exit()
    assert code == 0, f'the quick start ended with code {code} in the page'
    # The drawing's circle points may differ in the last bit (the page's sine
    # and cosine are another C library's); the plot and the pixels may not.
    assert len(page.read('/c/FIRST.gvf')) == len((native / 'FIRST.gvf').read_bytes())
    assert page.read('/c/FIRST.HPG') == (native / 'FIRST.HPG').read_bytes(), 'FIRST.HPG differs'
    for shot in shots:
        want = decode_png((native / shot).read_bytes())
        got = decode_png(page.read('/c/' + shot))
        assert got == want, f'{shot}: the page\'s screen differs from the headless one'
        w, h, rows = decode_png(page.read('/c/canvas-' + shot))
        assert (w, h) == (1280, 960), f'canvas of {shot} is {w} x {h}'
        sw, sh, screen = want
        for y in range(h):
            for x in range(w):
                if rows[y][x] != screen[y * sh // h][x * sw // w]:
                    raise AssertionError(f'{shot}: canvas pixel ({x}, {y}) is {rows[y][x]}, '
                                         f'screen pixel {screen[y * sh // h][x * sw // w]}')


def case_reload(args, page, work):
    from selenium.webdriver.common.keys import Keys

    page.open()
    page.driver.find_element('id', 'screen').click()
    # First start; then File, Create, Drawing KEYS with the default unit and
    # spacings.
    first_start(page)
    press(page, Keys.DOWN, Keys.ENTER, Keys.ENTER, pause=0.5)
    press(page, 'KEYS', Keys.ENTER, pause=0.5)
    press(page, Keys.ENTER, Keys.ENTER, Keys.ENTER, Keys.ENTER, pause=1)
    page.wait_for('try { return FS.stat("/c/KEYS.gvf").size > 898; } catch (e) { return false; }', 30)
    before = page.read('/c/KEYS.gvf')
    layers = page.read('/c/KEYS.lyr') if page.exists('/c/KEYS.lyr') else None
    # The same keys played headless make the same drawing.
    native = work / 'native'
    native.mkdir()
    (native / 'keys.tss').write_text('key Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Down\nkey Enter\n'
                                     'key Enter\ntype KEYS\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n')
    headless_run(args, native, 'keys.tss', [])
    # Compared by size: a run in real time and a scripted one need not write
    # the same header bytes.
    assert len(before) == len((native / 'KEYS.gvf').read_bytes()), 'the page made another drawing than the headless program'
    page.driver.refresh()
    page.wait_for('return typeof FS != "undefined" && Module.calledRun === true')
    assert page.exists('/c/KEYS.gvf'), 'the drawing is gone after a reload'
    assert page.read('/c/KEYS.gvf') == before, 'the drawing\'s records changed with the reload'
    if layers is not None:
        assert page.read('/c/KEYS.lyr') == layers
    assert page.exists('/c/vexal.def'), 'the settings are gone after a reload'


def case_svg(args, page, work):
    native = work / 'native'
    native.mkdir()
    assert headless_run(args, native, str(pathlib.Path(args.source) / 'docs/quickstart/quickstart.tss'),
                        samples_of(args)) == 0
    subprocess.run([args.tessarine, '--export', 'FIRST.gvf', '--format', 'svg', '--out', 'first.svg'],
                   cwd=native, check=True, timeout=120)
    page.open()
    chooser = page.driver.find_element('id', 'upload')
    chooser.send_keys(str(native / 'FIRST.gvf') + '\n' + str(native / 'FIRST.lyr'))
    page.wait_for('try { FS.stat("/c/FIRST.lyr"); return true; } catch (e) { return false; }', 30)
    time.sleep(0.5)  # the upload is stored before the page is left
    page.open('?export=FIRST.gvf&format=svg')
    assert page.wait_exit() == 0, 'the export failed in the page'
    svg = page.read('/c/FIRST.svg')
    out = work / 'page.svg'
    out.write_bytes(svg)
    subprocess.run(['xmllint', '--noout', str(out)], check=True)
    assert svg == (native / 'first.svg').read_bytes(), 'the page\'s SVG differs from the desktop program\'s'
    # A PNG is made by the browser's encoder: the same pixels, other bytes.
    subprocess.run([args.tessarine, '--export', 'FIRST.gvf', '--format', 'png', '--out', 'first.png'],
                   cwd=native, check=True, timeout=120)
    page.open('?export=FIRST.gvf&format=png')
    assert page.wait_exit() == 0, 'the PNG export failed in the page'
    assert decode_png(page.read('/c/FIRST.png')) == decode_png((native / 'first.png').read_bytes()), \
        'the page\'s PNG shows other pixels than the desktop program\'s'


def case_files(args, page, work):
    # A drawing served beside the page is fetched into the script's drive C:
    # (&files=) and loaded there through File, Load: the page shows it as
    # the headless program does.
    native = work / 'native'
    native.mkdir()
    assert headless_run(args, native, str(pathlib.Path(args.source) / 'docs/quickstart/quickstart.tss'),
                        samples_of(args)) == 0
    loaded = work / 'loaded'
    loaded.mkdir()
    for name in ('FIRST.gvf', 'FIRST.lyr'):
        shutil.copy(native / name, page.root / name)
        shutil.copy(native / name, loaded / name)
    script = ('key Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n'  # sign-on, VGA, sign-on
              'key L\nkey Enter\nkey Enter\nkey Enter\nwait 1\nshot loaded.png\n'  # File, Load, Drawing, FIRST
              'key Q\nkey Enter\nkey Y\nkey Enter\n')  # File, Quit, Yes
    (page.root / 'load.tss').write_text(script)
    (loaded / 'load.tss').write_text(script)
    code = headless_run(args, loaded, 'load.tss', [])
    page.open('?script=load.tss&files=FIRST.gvf,FIRST.lyr')
    assert page.wait_exit() == code, 'the page ended the script otherwise than the headless program'
    want = decode_png((loaded / 'loaded.png').read_bytes())
    assert decode_png(page.read('/c/loaded.png')) == want, 'the loaded drawing looks otherwise in the page'
    # The picture is the drawing's: its yellow lines are there (below the
    # menu bar, which is yellow too).
    _, _, rows = want
    assert sum(row.count((255, 255, 85)) for row in rows[20:]) > 400, 'the loaded drawing shows no lines'


def case_mouse(args, page, work):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    # First start, then System, Mouse, Microsoft; then a click of the real
    # mouse on the menu bar's Edit opens its pull-down, as the script's
    # click does in the headless program.
    page.open('?size=1280x960')
    first_start(page)
    press(page, Keys.RIGHT, Keys.RIGHT, Keys.RIGHT, 'M', Keys.ENTER, Keys.DOWN, Keys.ENTER, pause=1)
    canvas = page.driver.find_element('id', 'screen')
    width, height = canvas.size['width'], canvas.size['height']
    x, y = 96, 3  # a pixel of the word Edit
    ActionChains(page.driver).move_to_element_with_offset(
        canvas, int((x + 0.5) * width / 640 - width / 2), int((y + 0.5) * height / 480 - height / 2)).click().perform()
    time.sleep(1)
    data = page.driver.execute_script(
        'const s = Module.tessScreen; const d = s.getContext("2d").getImageData(0, 0, s.width, s.height).data;'
        'let t = ""; for (let i = 0; i < d.length; i += 8192) t += String.fromCharCode.apply(null, d.subarray(i, i + 8192));'
        'return [s.width, s.height, btoa(t)];')
    w, h, rgba = data[0], data[1], base64.b64decode(data[2])
    native = work / 'native'
    native.mkdir()
    (native / 'mouse.tss').write_text('key Enter\nkey Down\nkey Down\nkey Enter\nkey Enter\n'
                                      'key Right\nkey Right\nkey Right\nkey M\nkey Enter\nkey Down\nkey Enter\n'
                                      f'click {x} {y}\nwait 1\nshot mouse.png\n')
    headless_run(args, native, 'mouse.tss', [])
    sw, sh, want = decode_png((native / 'mouse.png').read_bytes())
    assert (w, h) == (sw, sh), f'the page shows a {w} x {h} screen'
    # The page draws its pointer into the screen; the headless picture has none.
    differ = [(px, py) for py in range(h) for px in range(w)
              if not (x - 2 <= px <= x + 16 and y - 2 <= py <= y + 24)
              and tuple(rgba[(py * w + px) * 4:(py * w + px) * 4 + 3]) != want[py][px]]
    assert not differ, f'{len(differ)} pixels differ from the headless click, the first at {differ[0]}'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('case', choices=['quickstart', 'reload', 'svg', 'files', 'mouse'])
    parser.add_argument('--web', required=True)
    parser.add_argument('--tessarine', required=True)
    parser.add_argument('--source', required=True)
    args = parser.parse_args()
    web = pathlib.Path(args.web)
    if not (web / 'tessarine.wasm').exists():
        print(f'no web build in {web}: skipped')
        return SKIP
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        page = Page(web, work)
        try:
            globals()['case_' + args.case](args, page, work)
        finally:
            page.close()
    print(args.case, 'passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
