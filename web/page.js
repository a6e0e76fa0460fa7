// The page around the program: drive C: kept in the browser (IndexedDB),
// files in and out through the browser's upload and download, and
// index.html?script=NAME.tss to play a script (then C: is a fresh one in
// memory, so a script always starts from the same state; &samples=1 copies
// the shipped fonts and sample drivers into it first, &files=A,B fetches the
// files A and B beside the page into it).
// index.html?export=NAME.gvf&format=svg|dxf|png writes a picture of a drawing
// of C: as the command line's --export does, and offers it for download.
// &size=WxH gives the picture in the page that size in CSS pixels.
'use strict';

const params = new URLSearchParams(location.search);
const scriptUrl = params.get('script');
const exportName = params.get('export');
const exportFormat = params.get('format') || 'svg';
const exportOut = exportName ? exportName.replace(/\.[^.]*$/, '') + '.' + exportFormat : '';
const drive = '/c';
const statusLine = document.getElementById('status');

function say(text) { statusLine.textContent = text; }

function driveFiles() {
  return FS.readdir(drive).filter(name => name !== '.' && name !== '..' &&
                                          FS.isFile(FS.stat(drive + '/' + name).mode)).sort();
}

function refreshFileList() {
  const list = document.getElementById('files');
  const chosen = list.value;
  list.textContent = '';
  for (const name of driveFiles()) {
    const option = document.createElement('option');
    option.value = option.textContent = name;
    list.appendChild(option);
  }
  if (chosen) list.value = chosen;
}

// Copies the in-memory drive into IndexedDB; resolves when it is stored.
function persist() {
  return new Promise(done => FS.syncfs(false, error => {
    if (error) say('Could not store drive C: in the browser (' + error + ')');
    done();
  }));
}

var Module = {
  canvas: document.getElementById('screen'),
  arguments: scriptUrl ? ['--script', '/script.tss']
             : exportName ? ['--export', exportName, '--format', exportFormat, '--out', exportOut] : [],
  preRun: [() => {
    FS.mkdir(drive);
    if (scriptUrl) {
      Module.addRunDependency('script');
      const files = (params.get('files') || '').split(',').filter(name => name);
      Promise.all([scriptUrl, ...files].map(url => fetch(url).then(r => {
        if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      }))).then(([script, ...contents]) => {
        FS.writeFile('/script.tss', new Uint8Array(script));
        if (params.get('samples')) copySamples();
        files.forEach((url, i) => FS.writeFile(drive + '/' + url.split('/').pop(), new Uint8Array(contents[i])));
        Module.removeRunDependency('script');
      }).catch(error => say('Cannot read the script or its files: ' + error));
    } else {
      FS.mount(IDBFS, {}, drive);
      Module.tessPersist = persist;
      Module.addRunDependency('drive-c');
      FS.syncfs(true, error => {
        if (error) say('Could not read drive C: from the browser (' + error + ')');
        Module.removeRunDependency('drive-c');
      });
    }
    FS.chdir(drive);
  }],
  onRuntimeInitialized: () => {
    say(scriptUrl ? 'Playing ' + scriptUrl : 'Running');
    Module.canvas.focus();
  },
  onExit: code => {
    const ended = () => {
      window.tessExitCode = code;
      if (exportName && code == 0) offerDownload(exportOut);
    };
    say('The program has ended (code ' + code + '); reload the page to start it again.');
    if (Module.tessPersist) Module.tessPersist().then(ended);
    else ended();
  },
  onAbort: what => {
    window.tessExitCode = -1;
    say('The program stopped: ' + what);
  },
  tessToggleFullScreen: () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('frame').requestFullscreen();
  },
  print: text => console.log(text),
  printErr: text => console.error(text),
};

// The page's controls give the keyboard back to the program after use.
function backToProgram() { Module.canvas.focus(); }

document.getElementById('upload').addEventListener('change', async event => {
  const files = Array.from(event.target.files);
  for (const file of files) FS.writeFile(drive + '/' + file.name, new Uint8Array(await file.arrayBuffer()));
  event.target.value = '';
  if (Module.tessPersist) await persist();
  refreshFileList();
  say(files.length + ' file(s) copied into C:');
  backToProgram();
});

document.getElementById('files').addEventListener('focus', refreshFileList);
document.getElementById('files').addEventListener('mousedown', refreshFileList);

// A file of C: to the browser's downloads.
function offerDownload(name) {
  const blob = new Blob([FS.readFile(drive + '/' + name)], {type: 'application/octet-stream'});
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

document.getElementById('download').addEventListener('click', () => {
  const name = document.getElementById('files').value;
  if (name) offerDownload(name);
  backToProgram();
});

const size = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
if (size) {
  Module.canvas.style.flex = 'none';
  Module.canvas.style.width = size[1] + 'px';
  Module.canvas.style.height = size[2] + 'px';
}

// The shipped fonts and sample drivers into C:; their number.
function copySamples() {
  let count = 0;
  for (const dir of ['/app/data/fonts', '/app/data/plotters', '/app/data/printers']) {
    for (const name of FS.readdir(dir)) {
      if (!FS.isFile(FS.stat(dir + '/' + name).mode)) continue;
      FS.writeFile(drive + '/' + name, FS.readFile(dir + '/' + name));
      ++count;
    }
  }
  return count;
}

document.getElementById('samples').addEventListener('click', async () => {
  const count = copySamples();
  if (Module.tessPersist) await persist();
  refreshFileList();
  say(count + ' sample files copied into C:');
  backToProgram();
});

Module.canvas.addEventListener('contextmenu', event => event.preventDefault());
Module.canvas.addEventListener('mousedown', backToProgram);
